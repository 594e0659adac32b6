// Turns a project the gallery builder saved into one of a web gallery, in
// place: a loaded project is the only way to that output mode.
//   desktop_web_project <project.tt2>

#include <cstdio>
#include <exception>

#include "gallery/project/project_record.h"
#include "platform/core/files.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <project.tt2>\n", argv[0]);
    return 2;
  }
  try {
    TProjectRecord record = ReadProjectRecord(ReadFileBytes(argv[1]), kProjectRecordSize);
    record.web_mode = true;
    record.mode = "GALL";
    WriteFileBytes(argv[1], WriteProjectRecord(record));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
