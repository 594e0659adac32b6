/*
 * Turns host, port and protocol texts into Winsock values. Each resolver first bounds the text's
 * length and then handles numeric forms itself: IsDottedAddress guards inet_addr for hosts,
 * PortNumber reads ports that start with a digit, and DecimalPrefixValue does the same for
 * protocols. Other texts are looked up with gethostbyname, getservbyname or getprotobyname after
 * LoadWinsock. A failed look-up raises ESocketException carrying WSAGetLastError.
 */
#include "socket/wsocket_resolve.h"

#include "platform/core/ascii_text.h"
#include "platform/winsock/winsock.h"
#include "socket/socket_exception.h"
#include "socket/winsock_binding.h"
#include "socket/winsock_error_text.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t SkipBlanks(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  return i;
}

constexpr unsigned kLastPort = 65535;

// The port of a text that starts with digits, read up to the first other
// character; false when the number is past the last port, which cut to 16
// bits would name another port.
bool PortNumber(const std::string& text, uint16_t& port) {
  unsigned value = 0;
  for (size_t i = 0; i < text.size() && IsDigit(text[i]); ++i) {
    value = value * 10 + (text[i] - '0');
    // For "70000" the value runs 7, 70, 700, 7000, 70000 and is refused at the fifth digit.
    if (value > kLastPort) return false;
  }
  port = static_cast<uint16_t>(value);
  return true;
}

ESocketException CannotConvertPort(const std::string& Port, int error) {
  return ESocketException("WSocketResolvePort: Cannot convert port '" + Port + "', Error #" + std::to_string(error));
}

}  // namespace

int DecimalPrefixValue(const std::string& Text) {
  unsigned value = 0;  // wraps like the 32-bit original instead of overflowing
  // Leading spaces are skipped and reading stops at the first non-digit: " 17x" gives 17, while ""
  // or "x" gives 0.
  for (size_t i = SkipBlanks(Text); i < Text.size() && IsDigit(Text[i]); ++i) value = value * 10 + (Text[i] - '0');
  return static_cast<int>(value);
}

bool IsDottedAddress(const std::string& Text) {
  size_t i = SkipBlanks(Text);
  if (i < Text.size() && Text[i] == '.') return false;
  int dots = 0;
  unsigned value = 0;
  for (; i < Text.size(); ++i) {
    const char c = Text[i];
    if (IsDigit(c)) {
      // A part above 255 is pinned at 256 on its next digit, so the value never passes 2559
      // however many digits follow.
      value = value > 255 ? 256 : value * 10 + (c - '0');
    } else if (c == '.') {
      // A dot is refused if it is the fourth, if the part before it is over 255, or if no digit
      // follows it, as in "1..2" or "1.2.3.4.".
      if (++dots > 3 || value > 255 || i + 1 == Text.size() || !IsDigit(Text[i + 1])) return false;
      value = 0;
    } else if (c == ' ') {
      // Trailing spaces are allowed only if nothing else follows them.
      return SkipBlanks(Text.substr(i)) == Text.size() - i && dots == 3 && value <= 255;
    } else {
      return false;
    }
  }
  return dots == 3 && value <= 255;
}

uint32_t WSocketResolveHost(const std::string& Host) {
  if (Host.empty() || Host.size() > 256)
    throw ESocketException("WSocketResolveHost: '" + Host + "' Invalid Hostname.");
  LoadWinsock();
  const std::string name = Trim(Host);
  if (IsDottedAddress(Host)) {
    const uint32_t address = winsock::inet_addr(name);
    if (address == winsock::kInAddrNone && name != "255.255.255.255")
      throw ESocketException("WSocketResolveHost: '" + Host + "' Invalid IP address.");
    return address;
  }
  if (winsock::IsIPv6Address(name))
    throw ESocketException("WSocketResolveHost: '" + Host + "' " + kIPv6NotSupported + ".");
  winsock::THostEntry entry;
  if (!winsock::gethostbyname(name, entry))
    throw ESocketException("WSocketResolveHost: Cannot convert host address '" + Host + "', Error #" +
                           std::to_string(winsock::WSAGetLastError()));
  return entry.addresses.front();
}

uint16_t WSocketResolvePort(const std::string& Port, const std::string& Proto) {
  if (Port.empty() || Port.size() >= 32) throw ESocketException("WSocketResolvePort: Invalid Port.");
  if (Proto.empty() || Proto.size() >= 32) throw ESocketException("WSocketResolvePort: Invalid Proto.");
  uint16_t port = 0;
  if (IsDigit(Port[0])) {
    // Refused as a service name that has no entry is.
    if (!PortNumber(Port, port)) throw CannotConvertPort(Port, winsock::WSANO_DATA);
    return port;
  }
  LoadWinsock();
  const std::string proto = Trim(Proto);
  // An all-blank Proto trims to empty and is passed as no protocol.
  if (!winsock::getservbyname(Trim(Port), proto.empty() ? nullptr : &proto, port))
    throw CannotConvertPort(Port, winsock::WSAGetLastError());
  // The service entry's port comes in network order; ToHost16 returns it in host order, as the
  // numeric path does.
  return winsock::ToHost16(port);
}

int WSocketResolveProto(const std::string& Proto) {
  if (Proto.empty() || Proto.size() >= 32) throw ESocketException("WSocketResolveProto: Invalid Protocol.");
  const std::string proto = Trim(Proto);
  // A trimmed text that starts with a digit is read as a number, so "17/udp" gives 17.
  if (!proto.empty() && IsDigit(proto[0])) return DecimalPrefixValue(proto);
  LoadWinsock();
  int protocol = 0;
  if (!winsock::getprotobyname(proto, protocol))
    throw ESocketException("WSocketResolveProto: Cannot convert protocol '" + Proto + "', Error #" +
                           std::to_string(winsock::WSAGetLastError()));
  return protocol;
}
