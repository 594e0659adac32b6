// Loads arbitrary bytes as a Windows or enhanced metafile and draws what
// loaded into a small bitmap: any crash, leak, hang or undefined behaviour,
// in our header checks or in the renderers behind them, is a finding;
// exceptions are fine.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QGuiApplication>

#include "platform/core/exceptions.h"
#include "platform/core/streams.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/metafile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "metafile_load_fuzzer";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);  // lives until the process ends
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryStream input;
  input.WriteBuffer(data, size);
  input.SetPosition(0);
  TMetafile metafile;
  try {
    metafile.LoadFromStream(input);
    TBitmap picture;
    picture.SetSize(24, 16);
    picture.Canvas().StretchDraw(Rect(0, 0, 24, 16), metafile);
  } catch (const Exception&) {
    return 0;
  }
  return 0;
}
