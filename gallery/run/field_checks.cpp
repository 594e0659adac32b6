#include "gallery/run/field_checks.h"

#include "gallery/project/language.h"
#include "platform/core/convert.h"
#include "platform/core/exceptions.h"

namespace {

bool WithinBounds(const TNumberField& field) {
  try {
    const int value = StrToInt(field.text);
    return value >= field.low && value <= field.high;
  } catch (const EConvertError&) {
    return false;
  }
}

}  // namespace

std::optional<std::string> FirstBadField(const std::vector<TNumberField>& fields) {
  for (const TNumberField& field : fields) {
    if (WithinBounds(field)) continue;
    const std::string low = IntToStr(field.low), high = IntToStr(field.high);
    return InLanguage("Ungültiger Wert in \"" + field.name + "\": erlaubt ist eine ganze Zahl von " +
                          low + " bis " + high + ".",
                      "Invalid value in \"" + field.name + "\": a whole number from " + low +
                          " to " + high + " is needed.");
  }
  return std::nullopt;
}

std::string UnknownPictureTypeMessage(const std::string& path) {
  return InLanguage(path + " kann nicht gelesen werden: unbekannter Bildtyp",
                    path + " cannot be read: unknown picture type");
}
