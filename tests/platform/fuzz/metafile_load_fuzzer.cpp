// Reads arbitrary bytes as a Windows or enhanced metafile and draws what
// passes into a small layer, in this process, as the metafile helper
// program does: any crash, leak, hang or undefined behaviour, in our header
// and record checks or in the renderers behind them, is a finding;
// exceptions are fine.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <QGuiApplication>
#include <QImage>

#include "platform/core/exceptions.h"
#include "platform/graphics/metafile_drawing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "metafile_load_fuzzer";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);  // lives until the process ends
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    TMetafileHeader header = ReadMetafileHeader(bytes);
    ConvertMetafile(bytes, header);
    const int frame[4] = {0, 0, 24, 16};
    DrawMetafileBands(bytes, header, frame, 24, 16, [](const QImage&, int) {});
  } catch (const Exception&) {
    return 0;
  }
  return 0;
}
