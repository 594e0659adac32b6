#pragma once

#include <optional>
#include <string>
#include <vector>

// The option string of a gallery project: "DATA:" and then twelve fields,
// each after a "$" (a flag field is "1" or "0"), cut to 255 characters, as
// in DATA:$0$1$0$http://$0$10$400$600$150$1$1$1.
constexpr int kOptionFieldCount = 12;

std::string BuildOptionString(const std::vector<std::string>& fields);

// The fields of a stored option string, in order from field 1; strings of
// earlier versions and cut strings have fewer. A string that ends inside the
// fields gives the ones it has, the last possibly cut short; a lone field 10
// at the end is not read. Nothing when the string lacks "DATA:".
std::optional<std::vector<std::string>> ReadOptionString(const std::string& text);
