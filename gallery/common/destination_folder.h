#pragma once

#include <string>

// The destination a new gallery goes to: the program folder plus today's
// date, made fit for a folder name, ending in "/".
std::string DefaultDestinationFolder();
