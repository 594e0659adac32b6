#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Paths in a project's files. A path is bytes: one that is valid UTF-8 is
// text and follows the files' rule (EncodeFileText); any other is written
// as its exact bytes. Such bytes look like Windows-1252 text, so reading
// asks the file system which one is meant.

// The file form of one path in a field of `width` bytes, cut to it as a
// text is (EncodeFileTextCut) or, when it is no text, as bytes.
std::string PathFileBytes(const std::string& path, size_t width);
// The path of one stored field: valid UTF-8 as it is; anything else read as
// Windows-1252, unless only the bytes themselves name something that exists.
std::string PathOfFileBytes(const std::string& bytes);

// A list of paths, one a line ending in CR LF; a list without such bytes is
// written as any text file of the program.
std::string PathListFileBytes(const std::vector<std::string>& paths);
// A file that is valid UTF-8 gives its lines; in any other each line is read
// as PathOfFileBytes reads bytes that are not UTF-8.
std::vector<std::string> PathListOfFileBytes(const std::string& bytes);
