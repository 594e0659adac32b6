#pragma once

#include <optional>
#include <string>

class TBitmap;

// Clipboard formats are numbers: CF_BITMAP for a picture, and from 0xC000
// the formats that programs register by name.
using TClipboardFormat = unsigned;
inline constexpr TClipboardFormat CF_BITMAP = 2;

// The format registered under `name`: the same number for the same name
// (names match case-insensitively).
TClipboardFormat RegisterClipboardFormat(const std::string& name);
// The MIME type a registered format travels under on the desktop's
// clipboard: application/x-qt-windows-mime;value="<name>"; "" for a
// number nobody registered.
std::string ClipboardMimeType(TClipboardFormat format);

// The desktop's clipboard. It needs the GUI application object; without it
// the clipboard holds nothing and refuses data.
// The bytes held under a registered format; none when there are none.
std::optional<std::string> ClipboardData(TClipboardFormat format);
// The clipboard's picture as a 24-bit bitmap; false when it holds none.
bool ClipboardBitmap(TBitmap& bitmap);
// Replaces what the clipboard holds with `bytes` under a registered format
// and, when given, `picture` as the picture other programs paste. False
// when the clipboard refuses (no clipboard, format not registered).
bool SetClipboardData(TClipboardFormat format, const std::string& bytes, const TBitmap* picture = nullptr);

// The class library's refusal of a format a picture cannot take.
inline constexpr const char* kUnsupportedClipboardFormat = "Format der Zwischenablage wird nicht unterstützt";
