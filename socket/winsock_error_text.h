#pragma once

#include <string>

// The English text of a Winsock error number; "Not a WinSock error" for any
// number that is not one.
std::string WinsockErrorText(int code);
