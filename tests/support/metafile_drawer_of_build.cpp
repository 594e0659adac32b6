// Linked into the tests and benchmarks, which do not run beside the gallery
// builder: their metafiles are drawn by the helper program of this build.
#include "platform/graphics/metafile_helper.h"

namespace {

const bool pointed = [] {
  SetMetafileDrawerPath(MOSAIKUM_METAFILE_DRAWER);
  return true;
}();

}  // namespace
