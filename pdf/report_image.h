#pragma once

#include <memory>
#include <random>
#include <string>

#include "pdf/report_item.h"
#include "platform/graphics/picture.h"

class TPdfDoc;

// Prints a bitmap as an image object of the document.
class TPRImage : public TPRItem {
 public:
  TPRImage();
  ~TPRImage() override;
  const char* ClassName() const override { return "TPRImage"; }

  TPicture& Picture() { return *picture_; }
  // Takes a copy of a bitmap picture; none or an empty holder clears.
  // Other pictures raise "only bitmap image is allowed." and change nothing.
  virtual void SetPicture(const TPicture* value);
  // Shared: one image object per item name in a document, reused by every
  // page. Unshared: a fresh object under the name and a number each time.
  bool SharedImage() const { return shared_image_; }
  void SetSharedImage(bool value) { shared_image_ = value; }
  // Stretched into the item, or at its natural size cut to the item.
  bool Stretch() const { return stretch_; }
  void SetStretch(bool value) { stretch_ = value; }

  // A bitmap that is not empty prints; anything else prints nothing.
  void Print(TPRCanvas& canvas, const TRect& rect) override;

 protected:
  void AssignPicture(const TPicture* value);
  // Registers the picture with the canvas's document and draws it.
  void PrintPicture(TPRCanvas& canvas, const TRect& rect, const char* creator);
  // The next name to try for an unshared image.
  virtual std::string UnsharedCandidate(bool first);
  int Random(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random_); }

 private:
  std::string ImageName(TPdfDoc& doc, const char* creator);

  std::unique_ptr<TPicture> picture_;
  bool shared_image_ = true;
  bool stretch_ = true;
  std::minstd_rand random_;
  int candidate_ = 0;
};

// Prints a JPEG picture, its data passed through unchanged.
class TPRJpegImage : public TPRImage {
 public:
  const char* ClassName() const override { return "TPRJpegImage"; }
  // As the bitmap item, for JPEG pictures: "only jpeg image is allowed.".
  void SetPicture(const TPicture* value) override;
  // Says in message boxes why a picture cannot print.
  void Print(TPRCanvas& canvas, const TRect& rect) override;

 protected:
  std::string UnsharedCandidate(bool first) override;
};
