#pragma once

// The shared helper routines of both programs.
#include "pixtools/bitmap_resize.h"
#include "pixtools/bitmap_rotate.h"
#include "pixtools/channel_adjust.h"
#include "pixtools/cipher.h"
#include "pixtools/jpeg_fallback.h"
#include "pixtools/text_helpers.h"
#include "platform/core/app_path.h"  // AppPath: the program folder, ending in "/"
