#pragma once

#include "platform/forms/control.h"
#include "platform/graphics/picture.h"

// A text on a window; with AutoSize (the default) it fits its text.
class TLabel : public TControl {
 public:
  explicit TLabel(TComponent* owner = nullptr);
  void SetCaption(const std::string& value) override;
  void SetFont(const TFont& value) override;
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool value);
  bool WordWrap() const;
  void SetWordWrap(bool value);

 private:
  void Fit();
  bool auto_size_ = true;
};

enum TBevelCut { bvNone, bvLowered, bvRaised };

// A panel that holds controls, with its caption in the middle.
class TPanel : public TWinControl {
 public:
  explicit TPanel(TComponent* owner = nullptr);
  void SetCaption(const std::string& value) override;
  TBevelCut BevelOuter() const { return bevel_outer_; }
  void SetBevelOuter(TBevelCut value);

 private:
  TBevelCut bevel_outer_ = bvRaised;
};

// Shows a picture of any registered class, stretched to the control when
// Stretch is set, else at its own size (centred with Center).
class TImage : public TControl {
 public:
  explicit TImage(TComponent* owner = nullptr);
  TPicture& Picture() { return picture_; }
  bool Stretch() const { return stretch_; }
  void SetStretch(bool value);
  bool Center() const { return center_; }
  void SetCenter(bool value);
  // Shows the picture again after its pixels were changed in place.
  void Refresh();

 private:
  TPicture picture_;
  bool stretch_ = false;
  bool center_ = false;
};
