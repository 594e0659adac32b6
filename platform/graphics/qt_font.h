#pragma once

#include <QFont>

#include "platform/graphics/drawing_tools.h"

// `font` as Qt's font: `base` with its name, size (where given) and styles.
QFont QtFont(const TFont& font, const QFont& base);

// The program's font for text that names none, made over Qt's `base`: the
// windows are laid out in pixels for the class library's default font, and
// a metafile's text without a font (or of height 0) is drawn in it too,
// whichever process draws it.
QFont ProgramFont(const QFont& base);
