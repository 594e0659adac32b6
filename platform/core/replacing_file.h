#pragma once

#include <functional>
#include <string>

#include "platform/core/streams.h"

// Writes a file the safe way: `write` fills a temporary file of bounded name
// beside the target, which is renamed over the target only when complete.
// A failed or interrupted write (a full disk, an exception in `write`)
// leaves no part-written file and keeps the old one. An existing target
// keeps its permissions; a target that is a symbolic link stays one, and the
// file it points to is replaced. Failures raise EInOutError naming the
// target and the system's reason.
void ReplaceFile(const std::string& path, const std::function<void(TStream&)>& write);
