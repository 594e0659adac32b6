#pragma once

#include <string>
#include <vector>

// The text files beside a gallery project: the picture paths ("._tn"),
// the comments ("._tk") and the three extra texts (".tx1" to ".tx3"). Their
// name is the project file's name up to its first ".", in the project's
// folder: "/x/My.Gallery.tt2" has "/x/My._tn".
std::string SideFileName(const std::string& project_file, const std::string& extension);

// Lines end in CR LF; the text is in the program files' encoding
// (EncodeFileText), chosen for the whole file.
// Failures raise EInOutError naming the file.
std::vector<std::string> ReadSideFile(const std::string& path);
void WriteSideFile(const std::string& path, const std::vector<std::string>& lines);
