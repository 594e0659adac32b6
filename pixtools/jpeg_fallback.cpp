/*
 * Saves the picture as it stands, then after recompressing at quality 80, then at 50. An Exception
 * from either of the first two attempts is dropped, and only a failure of the last one reaches the
 * caller.
 */
#include "pixtools/jpeg_fallback.h"

#include "platform/core/exceptions.h"

void SaveJpegWithFallback(TJPEGImage& picture, const std::string& file_name) {
  try {
    picture.SaveToFile(file_name);
    return;
  } catch (const Exception&) {
  }
  try {
    picture.SetCompressionQuality(80);
    picture.Compress();
    picture.SaveToFile(file_name);
    return;
  } catch (const Exception&) {
  }
  picture.SetCompressionQuality(50);
  picture.Compress();
  picture.SaveToFile(file_name);
}
