#pragma once

#include <string>

// The English text of a Winsock error number or of a SOCKS failure (20001
// to 20017); "Not a WinSock error" for any number that is neither.
std::string WinsockErrorText(int code);

// The clients speak IPv4 only: what they say of an IPv6 address.
inline constexpr char kIPv6NotSupported[] = "IPv6 addresses are not supported";

// Why a name look-up failed: the text of its Winsock error, but for a look-up
// of an IPv6 address, refused with WSAEAFNOSUPPORT, kIPv6NotSupported.
std::string DnsLookupErrorText(int code);
