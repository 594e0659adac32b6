#include "gif/gif_image.h"

#include <algorithm>

#include "gif/gif_exception.h"

TGIFImage::TGIFImage() : images_(this), header_(this) { ResetImage(); }

TGIFImage::~TGIFImage() { images_.ClearItems(); }

int TGIFImage::RequiredVersion() const {
  int version = 0;
  for (int i = 0; i < images_.ItemCount() && version < 2; ++i)
    version = std::max(version, images_.SubImage(i)->RequiredVersion());
  return version;
}

int TGIFImage::MaxColorResolution() const {
  int resolution = header_.ColorResolution();
  for (int i = 0; i < images_.ItemCount(); ++i) resolution = std::max(resolution, images_.SubImage(i)->ColorResolution());
  return resolution;
}

int TGIFImage::MaxBitsPerPixel() const {
  int bits = header_.BitsPerPixel();
  for (int i = 0; i < images_.ItemCount(); ++i) bits = std::max(bits, images_.SubImage(i)->BitsPerPixel());
  return bits;
}

bool TGIFImage::HasTransparentFrame() const {
  for (int i = 0; i < images_.ItemCount(); ++i) {
    TGIFGraphicControlExtension* gce = images_.SubImage(i)->GraphicControlExtension();
    if (gce && gce->HasTransparency()) return true;
  }
  return false;
}

bool TGIFImage::HasImageFrame() const {
  for (int i = 0; i < images_.ItemCount(); ++i)
    if (!images_.SubImage(i)->Empty()) return true;
  return false;
}

void TGIFImage::ResetImage() {
  images_.ClearItems();
  header_.ColorMap().Reset();
  header_.SetWidth(0);
  header_.SetHeight(0);
  header_.Prepare();
}

void TGIFImage::LoadFromStream(TStream& stream) {
  Progress(TProgressStage::psStarting, 0, false, GIFString(sProgressLoading));
  ResetImage();
  int64_t start = stream.Position();
  try {
    header_.LoadFromStream(stream);
    images_.LoadFromStream(stream);
    TGIFTrailer(this).LoadFromStream(stream);
  } catch (...) {
    stream.SetPosition(start);
    Progress(TProgressStage::psEnding, 0, true, GIFString(sProgressLoading));
    throw;
  }
  Progress(TProgressStage::psEnding, 100, true, GIFString(sProgressLoading));
}

void TGIFImage::SaveToStream(TStream& stream) {
  Progress(TProgressStage::psStarting, 0, false, GIFString(sProgressSaving));
  try {
    header_.SaveToStream(stream);
    images_.SaveToStream(stream);
    TGIFTrailer(this).SaveToStream(stream);
  } catch (...) {
    Progress(TProgressStage::psEnding, 0, true, GIFString(sProgressSaving));
    throw;
  }
  Progress(TProgressStage::psEnding, 100, true, GIFString(sProgressSaving));
}

void TGIFImage::LoadFromFile(const std::string& path) {
  TMemoryStream stream;
  stream.LoadFromFile(path);
  try {
    LoadFromStream(stream);
  } catch (const GIFException& e) {
    throw GIFException("Cannot read the picture \"" + path + "\": " + e.Message());
  }
}

void TGIFImage::SaveToFile(const std::string& path) {
  TMemoryStream stream;
  SaveToStream(stream);
  stream.SaveToFile(path);
}

void TGIFImage::ReportWarning(TPersistent* sender, int severity, const std::string& message) {
  if (OnGIFWarning) OnGIFWarning(sender, severity, message);
}

void TGIFImage::Progress(TProgressStage stage, int percent, bool redraw_now, const std::string& message) {
  if (OnProgress) OnProgress(this, stage, percent, redraw_now, message);
}
