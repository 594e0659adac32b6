/*
 * Names, reads and writes the line files kept beside a project file.
 */
#include "gallery/project/side_files.h"

#include "platform/core/files.h"
#include "platform/core/string_list.h"
#include "platform/core/text_encoding.h"

std::string SideFileName(const std::string& project_file, const std::string& extension) {
  const std::string name = ExtractFileName(project_file);
  // A name without a dot keeps all of it: "/x/My" with "._tk" gives "/x/My._tk".
  return ExtractFilePath(project_file) + name.substr(0, name.find('.')) + extension;
}

std::vector<std::string> ReadSideFile(const std::string& path) {
  TStringList lines;
  lines.LoadFromFile(path);
  return lines.Lines();
}

void WriteSideFile(const std::string& path, const std::vector<std::string>& lines) {
  WriteFileBytes(path, EncodeFileText(TStringList(lines).Text()));
}
