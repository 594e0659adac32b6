/*
 * Writes the picture chosen in the background window into the gallery folder as a JPEG, and gives
 * the body tag attribute naming that file; both ask ChosenBackground, so the tag names the file
 * only when there is a picture to write.
 */
#include "gallery/windows/background_picture.h"

#include "gallery/windows/background_dialog.h"
#include "platform/core/files.h"
#include "platform/core/streams.h"
#include "platform/graphics/jpeg_image.h"
#include "platform/graphics/picture.h"

namespace {

// A picture cleared in the dialog, or a graphic that is present but empty, counts as no choice.
const TGraphic* ChosenBackground() {
  const TGraphic* background = Form6->Image1->Picture().Graphic();
  return background && !background->Empty() ? background : nullptr;
}

}  // namespace

void SaveBackgroundPicture(const std::string& folder) {
  const TGraphic* background = ChosenBackground();
  if (!background) return;
  ForceDirectories(folder);  // the destination may not exist yet
  TJPEGImage jpeg;
  jpeg.Assign(*background);
  TMemoryStream bytes;
  jpeg.SaveToStream(bytes);
  WriteFileBytes(folder + "background.jpg", bytes.Bytes());
}

std::string BackgroundAttribute() {
  return ChosenBackground() ? "background=background.jpg " : "";
}
