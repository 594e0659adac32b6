#pragma once

#include <string_view>

// The windows' own pictures by resource name, as complete BMP files: the
// start screen's backgrounds "START_GER" and "START_ENG" and its button
// pictures "START_PDF", "START_MAIL", "START_LANGUAGE", "START_EXIT";
// empty for any other name.
std::string_view WindowPicture(std::string_view name);
