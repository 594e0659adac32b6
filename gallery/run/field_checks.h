#pragma once

#include <optional>
#include <string>
#include <vector>

// A number field of the options as the user left it.
struct TNumberField {
  std::string name;  // shown in the message
  std::string text;
  int low = 0;
  int high = 0;
};

// The message for the first field that is not a whole number within its
// bounds, in the current language; nothing when all are good.
std::optional<std::string> FirstBadField(const std::vector<TNumberField>& fields);

// The message for a web address that a page cannot link to: anything but an
// "http://" or "https://" address without blanks, quotes or angle brackets.
// Nothing when the address is good.
std::optional<std::string> BadWebAddress(const std::string& name, const std::string& address);

// A destination folder or picture path that is not a full path here ("C:\..."
// from a project made under Windows, or a relative one): the message naming
// it; nothing for a full path. Nothing may be made of such a path: it would
// land in whatever folder the program was started from.
bool IsFullPath(const std::string& path);
std::optional<std::string> BadDestinationPath(const std::string& folder);
std::optional<std::string> BadPicturePath(const std::string& path);

// The message for a list entry of no known picture type.
std::string UnknownPictureTypeMessage(const std::string& path);
