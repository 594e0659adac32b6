/*
 * Checks the error-code texts and the name-resolution helpers: dotted-address recognition,
 * leading-decimal parsing, port and protocol lookup, and host lookup. Failures are checked by the
 * exact message of the ESocketException raised, which RaisedMessage collects. Host lookups go to a
 * resolver installed by the fixture. It knows only one name and records every name it is asked, so
 * the tests can show which inputs reach it and which are refused before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/winsock/winsock.h"
#include "socket/socket_exception.h"
#include "socket/winsock_error_text.h"
#include "socket/wsocket_resolve.h"

namespace {

// Returns the message of an ESocketException, or a marker text if the call returns normally. Other
// exception types pass through and fail the test.
std::string RaisedMessage(const std::function<void()>& call) {
  try {
    call();
  } catch (const ESocketException& e) {
    return e.Message();
  }
  return "(nothing raised)";
}

// Codes just around the known ranges, such as 20000, 20018 and 10001, and negative codes all get
// the same fallback text.
TEST(WinsockErrorText, KnownAndUnknownCodes) {
  const struct {
    int code;
    const char* text;
  } cases[] = {{0, "No Error"},
               {10035, "Operation would block"},
               {10054, "Connection reset by peer"},
               {10057, "Socket is not connected"},
               {10061, "Connection refused"},
               {10093, "WinSock not initialized"},
               {11001, "Host not found"},
               {11004, "No Data"},
               {20002, "SOCKS version error"},
               {20015, "SOCKS authentication failed"},
               {20017, "SOCKS: cannot resolve the host name"},
               {20000, "Not a WinSock error"},
               {20018, "Not a WinSock error"},
               {12345, "Not a WinSock error"},
               {10001, "Not a WinSock error"},
               {-1, "Not a WinSock error"}};
  for (const auto& c : cases) EXPECT_EQ(WinsockErrorText(c.code), c.text) << c.code;
  // A look-up refused for an IPv6 address says so; the others keep their words.
  EXPECT_EQ(DnsLookupErrorText(10047), "IPv6 addresses are not supported");
  EXPECT_EQ(DnsLookupErrorText(11001), "Host not found");
  EXPECT_EQ(DnsLookupErrorText(11004), "No Data");
}

// Blanks around the address are accepted, but any other trailing text is not. There must be
// exactly four parts, each from 0 to 255, with no empty part.
TEST(SocketResolve, IsDottedAddress) {
  const struct {
    const char* text;
    bool dotted;
  } cases[] = {{"10.0.0.1", true},     {"  10.0.0.1  ", true},  {"255.255.255.255", true}, {"10.0.0", false},
               {"10.0.0.256", false},  {"10..0.1", false},      {".10.0.0.1", false},      {"10.0.0.1.", false},
               {"10.0.0.1.5", false},  {"10.0.0.1 x", false},   {"10.0.0.1x", false},      {"", false},
               {"300.0.0.1", false},   {"1.2.3.4   ", true},     {"mail.example", false}};
  for (const auto& c : cases) EXPECT_EQ(IsDottedAddress(c.text), c.dotted) << "'" << c.text << "'";
}

// Leading blanks are skipped and digits are read up to the first non-digit. With no digit the
// result is 0, and leading zeros are ignored.
TEST(SocketResolve, DecimalPrefixValue) {
  const struct {
    const char* text;
    int value;
  } cases[] = {{"25", 25}, {"25x", 25}, {"  80", 80}, {"x25", 0}, {"", 0}, {"0065535", 65535}};
  for (const auto& c : cases) EXPECT_EQ(DecimalPrefixValue(c.text), c.value) << c.text;
}

TEST(SocketResolve, PortsFromNumbersAndTheServiceTable) {
  EXPECT_EQ(WSocketResolvePort("25", "tcp"), 25);
  EXPECT_EQ(WSocketResolvePort("smtp", "tcp"), 25);
  EXPECT_EQ(WSocketResolvePort("25x", "tcp"), 25);
  // A number is read by its leading digits, up to the last port; past it,
  // cut to 16 bits, it would name another port (93616 is 28080 + 65536).
  const struct {
    const char* port;
    int number;  // -1: refused
  } numbers[] = {{"65535", 65535}, {"0065535", 65535}, {"80abc", 80},   {"65535x", 65535}, {"65536", -1},
                 {"93616", -1},    {"65536x", -1},     {"4294967377", -1}};
  // A refused number is reported with its own text and error 11004, the same as an unknown service
  // name.
  for (const auto& c : numbers) {
    if (c.number >= 0)
      EXPECT_EQ(WSocketResolvePort(c.port, "tcp"), c.number) << c.port;
    else
      EXPECT_EQ(RaisedMessage([&] { WSocketResolvePort(c.port, "tcp"); }),
                std::string("WSocketResolvePort: Cannot convert port '") + c.port + "', Error #11004");
  }
  // Both the service name and the protocol are trimmed, and a protocol made only of blanks does
  // not count as empty.
  EXPECT_EQ(WSocketResolvePort(" http ", " "), 80);  // a blank protocol asks any
  EXPECT_EQ(RaisedMessage([] { WSocketResolvePort("", "tcp"); }), "WSocketResolvePort: Invalid Port.");
  // The length limit lies between 31 and 32 characters. 32 digits are refused as invalid, while 31
  // zeros still give port 0.
  EXPECT_EQ(RaisedMessage([] { WSocketResolvePort(std::string(32, '1'), "tcp"); }),
            "WSocketResolvePort: Invalid Port.");
  EXPECT_EQ(WSocketResolvePort(std::string(31, '0') , "tcp"), 0);
  EXPECT_EQ(RaisedMessage([] { WSocketResolvePort("25", ""); }), "WSocketResolvePort: Invalid Proto.");
  EXPECT_EQ(RaisedMessage([] { WSocketResolvePort("no-such-service", "tcp"); }),
            "WSocketResolvePort: Cannot convert port 'no-such-service', Error #11004");
}

// A protocol is taken as a name, as a trimmed name, or as its number in text.
TEST(SocketResolve, Protocols) {
  EXPECT_EQ(WSocketResolveProto("tcp"), 6);
  EXPECT_EQ(WSocketResolveProto(" udp "), 17);
  EXPECT_EQ(WSocketResolveProto("17"), 17);
  EXPECT_EQ(RaisedMessage([] { WSocketResolveProto(""); }), "WSocketResolveProto: Invalid Protocol.");
  EXPECT_EQ(RaisedMessage([] { WSocketResolveProto("bogus"); }),
            "WSocketResolveProto: Cannot convert protocol 'bogus', Error #11004");
}

// The resolver answers only "mail.example", with two addresses, and returns WSAHOST_NOT_FOUND for
// every other name, which shows as 11001 in messages. TearDown passes nullptr to drop it, so later
// tests do not see it.
class SocketResolveHost : public ::testing::Test {
 protected:
  void SetUp() override {
    winsock::SetHostResolver([this](const std::string& name, std::vector<uint32_t>& addresses) {
      asked_.push_back(name);
      if (name != "mail.example") return winsock::WSAHOST_NOT_FOUND;
      addresses = {winsock::inet_addr("10.9.8.7"), winsock::inet_addr("10.9.8.6")};
      return 0;
    });
  }
  void TearDown() override { winsock::SetHostResolver(nullptr); }
  std::vector<std::string> asked_;
};

TEST_F(SocketResolveHost, DottedNamedAndRefused) {
  EXPECT_EQ(WSocketResolveHost(" 10.0.0.1 "), winsock::inet_addr("10.0.0.1"));
  EXPECT_EQ(WSocketResolveHost("255.255.255.255"), 0xFFFFFFFFu);
  EXPECT_EQ(WSocketResolveHost("mail.example"), winsock::inet_addr("10.9.8.7"));
  EXPECT_EQ(RaisedMessage([] { WSocketResolveHost("10.0.0.256"); }),
            "WSocketResolveHost: Cannot convert host address '10.0.0.256', Error #11001");
  EXPECT_EQ(asked_, (std::vector<std::string>{"mail.example", "10.0.0.256"}));

  // A name of 257 characters and an empty name are both refused before the resolver, as the
  // unchanged count shows.
  const std::string long_name(257, 'a');
  EXPECT_EQ(RaisedMessage([&] { WSocketResolveHost(long_name); }),
            "WSocketResolveHost: '" + long_name + "' Invalid Hostname.");
  EXPECT_EQ(RaisedMessage([] { WSocketResolveHost(""); }), "WSocketResolveHost: '' Invalid Hostname.");
  EXPECT_EQ(asked_.size(), 2u);  // neither was asked of the resolver
}

// Bracketed, padded and zoned IPv6 forms are all recognised and refused without a look-up. A name
// is still sent to the resolver, and the fixture refuses it.
TEST_F(SocketResolveHost, AnIPv6AddressIsNamedAsNotSupported) {
  for (const std::string host : {"::1", "[::1]", " ::1 ", "fe80::1%eth0"})
    EXPECT_EQ(RaisedMessage([&] { WSocketResolveHost(host); }),
              "WSocketResolveHost: '" + host + "' IPv6 addresses are not supported.");
  EXPECT_TRUE(asked_.empty());
  // A name stays a name, whatever addresses it may have.
  EXPECT_EQ(RaisedMessage([] { WSocketResolveHost("ip6-localhost"); }),
            "WSocketResolveHost: Cannot convert host address 'ip6-localhost', Error #11001");
}

}  // namespace
