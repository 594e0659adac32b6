/*
 * Checks the values the user entered before a gallery is made and builds the message, in the
 * current language, for the first problem; each check returns nothing when the value is good.
 */
#include "gallery/run/field_checks.h"

#include <algorithm>
#include <cstring>

#include "gallery/common/language.h"
#include "platform/core/ascii_text.h"
#include "platform/core/convert.h"
#include "platform/core/exceptions.h"

namespace {

bool WithinBounds(const TNumberField& field) {
  try {
    // A text StrToInt cannot convert raises EConvertError and counts as bad; both bounds are
    // inclusive.
    const int value = StrToInt(field.text);
    return value >= field.low && value <= field.high;
  } catch (const EConvertError&) {
    return false;
  }
}

}  // namespace

// Only a leading slash counts: "C:\pics", "pics/a.jpg" and the empty string are not full paths.
bool IsFullPath(const std::string& path) { return !path.empty() && path.front() == '/'; }

std::optional<std::string> FirstBadField(const std::vector<TNumberField>& fields) {
  for (const TNumberField& field : fields) {
    // Fields are checked in the given order and the first failure ends the search; an empty list
    // gives nothing.
    if (WithinBounds(field)) continue;
    const std::string low = IntToStr(field.low), high = IntToStr(field.high);
    return InLanguage("Ungültiger Wert in \"" + field.name + "\": erlaubt ist eine ganze Zahl von " +
                          low + " bis " + high + ".",
                      "Invalid value in \"" + field.name + "\": a whole number from " + low +
                          " to " + high + " is needed.");
  }
  return std::nullopt;
}

std::optional<std::string> BadWebAddress(const std::string& name, const std::string& address) {
  const std::string scheme = AsciiLower(address.substr(0, address.find("://") + 3));
  // The address goes into the page unquoted; these would end it or the tag.
  const bool well_formed = (scheme == "http://" || scheme == "https://") &&
                           address.size() > scheme.size() &&
                           std::none_of(address.begin(), address.end(), [](char c) {
                             const auto b = static_cast<unsigned char>(c);
                             // Rejects control characters, the blank, DEL and the five characters
                             // listed.
                             return b <= ' ' || b == 0x7F || std::strchr("\"'<>`", c) != nullptr;
                           });
  if (well_formed) return std::nullopt;
  return InLanguage("Ungültige Adresse in \"" + name +
                        "\": erlaubt ist eine Web-Adresse, die mit http:// oder https:// beginnt, "
                        "ohne Leerzeichen, Anführungszeichen und spitze Klammern.",
                    "Invalid address in \"" + name +
                        "\": a web address beginning with http:// or https://, without blanks, "
                        "quotes and angle brackets, is needed.");
}

std::optional<std::string> BadDestinationPath(const std::string& folder) {
  // The same full-path rule as for pictures, with a message about writing instead of reading.
  if (IsFullPath(folder)) return std::nullopt;
  return InLanguage("Die Galerie kann nicht nach \"" + folder +
                        "\" geschrieben werden: kein vollständiger Pfad auf diesem Rechner",
                    "The gallery cannot be written to \"" + folder + "\": not a full path on this computer");
}

std::optional<std::string> BadPicturePath(const std::string& path) {
  if (IsFullPath(path)) return std::nullopt;
  return InLanguage("\"" + path + "\" kann nicht gelesen werden: kein vollständiger Pfad auf diesem Rechner",
                    "\"" + path + "\" cannot be read: not a full path on this computer");
}

std::string UnknownPictureTypeMessage(const std::string& path) {
  return InLanguage(path + " kann nicht gelesen werden: unbekannter Bildtyp",
                    path + " cannot be read: unknown picture type");
}
