#pragma once

#include <string>

#include "platform/graphics/jpeg_image.h"

// Saves the picture to the file; when that raises one of the system's
// exceptions, compresses at quality 80 and saves again, then at 50. A
// failure of the last attempt, or any exception outside the system's family,
// reaches the caller.
void SaveJpegWithFallback(TJPEGImage& picture, const std::string& file_name);
