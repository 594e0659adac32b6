#pragma once

// The shared helper routines of both programs.
#include "pixtools/cipher.h"
#include "pixtools/text_helpers.h"
#include "platform/core/app_path.h"  // AppPath: the program folder, ending in "/"
