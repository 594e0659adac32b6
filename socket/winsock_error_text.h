#pragma once

#include <string>

// The English text of a Winsock error number or of a SOCKS failure (20001
// to 20017); "Not a WinSock error" for any number that is neither.
std::string WinsockErrorText(int code);
