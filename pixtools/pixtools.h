#pragma once

// The bitmap routines of the picture editor.
#include "pixtools/bitmap_resize.h"
#include "pixtools/bitmap_rotate.h"
#include "pixtools/channel_adjust.h"
#include "pixtools/jpeg_fallback.h"
#include "platform/core/app_path.h"  // AppPath: the program folder, ending in "/"
