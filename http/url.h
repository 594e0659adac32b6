#pragma once

#include <string>

// Splitting and resolving web addresses, and naming what they point at.

// Splits an address into its parts. On entry `Path` holds the base path
// against which "./" and "../" addresses are resolved; every output is
// cleared first. Callers supply the defaults (protocol "http", port "80",
// path "/"). A protocol name is given in lower case.
void SplitUrl(const std::string& Url, std::string& Path, std::string& Proto, std::string& User,
              std::string& Pass, std::string& Host, std::string& Port);

// 1-based position of the last occurrence in the text, 0 when there is none.
size_t LastPosOf(char Ch, const std::string& Text);
size_t LastPosOf(const std::string& What, const std::string& Text);

// The path up to and including its last "/" or ":" before the first "?";
// empty when there is none.
std::string PathDirectory(const std::string& Path);

// The name with a new extension: the text after its last "." is replaced,
// or "." and the extension are appended when it has no ".".
void ChangeDocExt(std::string& DocName, const std::string& Ext);
