#pragma once

#include <string>
#include <vector>

// Files as the run-time library handles them with I/O checking on: every
// failure raises EInOutError naming the path and the system's reason.
std::string ReadFileBytes(const std::string& path);
// Writing replaces the file only once all bytes are written (ReplaceFile).
void WriteFileBytes(const std::string& path, const std::string& bytes);
void AppendFileBytes(const std::string& path, const std::string& bytes);

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Creates the folder and every missing parent; raises EInOutError on failure.
void ForceDirectories(const std::string& path);
// Removes a file; false when it could not be removed.
bool DeleteFile(const std::string& path);

std::string ExtractFileName(const std::string& path);   // after the last "/"
std::string ExtractFilePath(const std::string& path);   // up to and with the last "/"
std::string ExtractFileExt(const std::string& path);    // from the last "." of the name, or ""
std::string ChangeFileExt(const std::string& path, const std::string& ext);

// True when the file name matches one of the masks of a list such as
// "*.gif;*.jpg" ("*" and "?"), case-insensitively as Windows matched;
// "*.*" matches every name.
bool MatchesMask(const std::string& file_name, const std::string& mask_list);

// The names (not paths) of the plain files in a folder that match the mask
// list, sorted; an unreadable or missing folder gives none.
std::vector<std::string> FindFiles(const std::string& folder, const std::string& mask_list);

// The system's reason for an errno value, as text.
std::string SystemErrorText(int error_code);
