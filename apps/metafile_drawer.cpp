// The metafile helper program: draws one metafile for the gallery builder,
// which starts it beside itself with limits on its time and memory.
#include "platform/graphics/metafile_helper.h"

int main(int argc, char** argv) { return ServeMetafileRequest(argc, argv); }
