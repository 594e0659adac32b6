#pragma once

#include <string>

// Writes a page or mail body given as UTF-8 in the encoding its head
// declares (iso-8859-1, other characters as character references),
// replacing a file of the same name.
void WriteHtmlFile(const std::string& path, const std::string& text);
