/*
 * Decodes a GIF held in memory with giflib and copies out what the tests compare: the screen size
 * and, for each frame, its place, size, interlace flag, pixel indices and the entry count of the
 * colour table that applies to it. Source and ReadMemory feed giflib from the string through its
 * user-data read callback, and ErrorText turns a failure code into the text of Picture::error.
 */
#include "tests/gif/giflib_reference.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace giflib_reference {

namespace {

// Read position in the bytes; `bytes` must outlive the giflib handle, since ReadMemory reads
// through it on every call.
struct Source {
  const std::string* bytes;
  size_t at = 0;
};

int ReadMemory(GifFileType* gif, GifByteType* out, int n) {
  auto* src = static_cast<Source*>(gif->UserData);
  // Hands out at most what is left, so a read near the end is short: 3 asked with 2 left copies
  // and returns 2.
  size_t count = std::min<size_t>(static_cast<size_t>(n), src->bytes->size() - src->at);
  std::memcpy(out, src->bytes->data() + src->at, count);
  src->at += count;
  return static_cast<int>(count);
}

// giflib names only the errors it knows; some failures leave no code.
std::string ErrorText(int error) {
  const char* text = GifErrorString(error);
  return text ? text : "giflib error " + std::to_string(error);
}

}  // namespace

Picture Decode(const std::string& bytes) {
  Picture picture;
  Source source{&bytes};
  int error = 0;
  GifFileType* gif = DGifOpen(&source, ReadMemory, &error);
  if (!gif) {
    picture.error = ErrorText(error);
    return picture;
  }
  // On failure the handle is still open and must be closed before returning.
  if (DGifSlurp(gif) != GIF_OK) {
    picture.error = ErrorText(gif->Error);
    DGifCloseFile(gif, &error);
    return picture;
  }
  picture.ok = true;
  picture.width = gif->SWidth;
  picture.height = gif->SHeight;
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    Frame frame;
    frame.left = image.ImageDesc.Left;
    frame.top = image.ImageDesc.Top;
    frame.width = image.ImageDesc.Width;
    frame.height = image.ImageDesc.Height;
    frame.interlaced = image.ImageDesc.Interlace;
    // Widened to size_t before multiplying, so width times height cannot overflow int.
    frame.pixels.assign(image.RasterBits, image.RasterBits + size_t(frame.width) * size_t(frame.height));
    // A frame without a local table takes the global one; with neither, colors stays 0.
    const ColorMapObject* table = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    frame.colors = table ? table->ColorCount : 0;
    picture.frames.push_back(std::move(frame));
  }
  DGifCloseFile(gif, &error);
  return picture;
}

}  // namespace giflib_reference
