#pragma once

#include <string>
#include <vector>

#include "platform/graphics/drawing_tools.h"  // TAlignment
#include "platform/graphics/rect.h"

class TPRPage;

// How a control places itself in its parent's client area.
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// A node of the report layout: a control with bounds in its parent's client
// pixels, placed by the class library's align rules. The layout is never
// shown, so nothing here draws. Controls do not own one another: a child
// leaves its parent when freed, and a freed parent lets its children go.
class TReportControl {
 public:
  virtual ~TReportControl();
  TReportControl(const TReportControl&) = delete;
  TReportControl& operator=(const TReportControl&) = delete;

  virtual const char* ClassName() const = 0;
  const std::string& Name() const { return name_; }
  void SetName(const std::string& value) { name_ = value; }

  TReportControl* Parent() const { return parent_; }
  // Moves the control to the end of the new parent's children; none detaches.
  virtual void SetParent(TReportControl* parent);

  int Left() const { return bounds_.Left; }
  int Top() const { return bounds_.Top; }
  int Width() const { return bounds_.Width(); }
  int Height() const { return bounds_.Height(); }
  void SetLeft(int value) { SetBounds(value, Top(), Width(), Height()); }
  void SetTop(int value) { SetBounds(Left(), value, Width(), Height()); }
  void SetWidth(int value) { SetBounds(Left(), Top(), value, Height()); }
  void SetHeight(int value) { SetBounds(Left(), Top(), Width(), value); }
  void SetBounds(int left, int top, int width, int height);
  const TRect& BoundsRect() const { return bounds_; }

  TAlign Align() const { return align_; }
  void SetAlign(TAlign value);
  bool Visible() const { return visible_; }
  void SetVisible(bool value);

  // Children in the class library's order: controls without a window of
  // their own (the items) first, then windowed ones (panels), each in the
  // order they were inserted.
  int ControlCount() const;
  TReportControl* Controls(int index) const;

  // The page this control lies on, through any number of panels, or none.
  TPRPage* OwnerPage() const;

 protected:
  TReportControl(bool windowed, int width, int height);
  // Places the aligned children again.
  void Realign();
  // The part of the client area that aligned children share.
  virtual void AdjustClientRect(TRect& rect) const;

 private:
  void Detach();

  std::string name_;
  TReportControl* parent_ = nullptr;
  std::vector<TReportControl*> items_;    // children without a window
  std::vector<TReportControl*> windows_;  // windowed children
  TRect bounds_;
  TAlign align_ = alNone;
  bool visible_ = true;
  bool windowed_;
  bool aligning_ = false;
};
