/*
 * Converts the UTF-8 page to its declared encoding, then writes it.
 */
#include "gallery/run/html_file.h"

#include "platform/core/files.h"
#include "platform/core/text_encoding.h"

void WriteHtmlFile(const std::string& path, const std::string& text) {
  WriteFileBytes(path, Utf8ToHtmlLatin1(text));
}
