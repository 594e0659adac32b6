// Writes the hostile metafiles of tests/support/metafile_files.h into a
// folder, for scripts/picture-memory.sh: files whose records cost the
// renderers far more time or memory than their pictures' pixels, and a
// large one whose bytes are mostly one comment.
#include <cstdio>
#include <string>

#include "platform/core/files.h"
#include "tests/support/metafile_files.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/";
  using namespace testing_support;
  // A comment record of 100 MB, all but its 12 bytes of head the comment.
  const uint32_t comment = 100 << 20;
  const std::string big_comment =
      MetaBytes().D(70).D(comment).D(comment - 12).str() + std::string(comment - 12, '\0') + EmfEnd();
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"10000-triangles-378x378.emf", TrianglesEmf(10000)},
      {"2000-triangles-378x378.emf", TrianglesEmf(2000)},
      {"million-lines.emf", LinesEmf(1000000)},
      {"million-rectangles.emf", RectanglesEmf(1000000)},
      {"250000-lines.wmf", LinesWmf(250000)},
      {"12-rle8-bitmaps-11000.wmf", RunLengthBitmapsWmf(12, 11000)},
      {"tall-frame-3x81164736.emf", TallFrameEmf()},
      {"100-mb-comment.emf", EmfFile(big_comment, 300, 300)},
  };
  for (const auto& file : files) WriteFileBytes(folder + file.name, file.bytes);
  return 0;
}
