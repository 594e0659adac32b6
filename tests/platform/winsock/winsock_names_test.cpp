/*
 * Tests the winsock layer's name services and error numbers. It covers turning errno and
 * getaddrinfo codes into Winsock numbers, service, protocol and address lookups, spotting IPv6
 * literals, and counted startups. Asynchronous host lookups post a notice through a
 * NoticeRecorder: wparam holds the request handle and lparam carries the error. The addresses are
 * then fetched, once only, with WSAAsyncLookupResult. SetHostResolver swaps in a test resolver,
 * and the WinsockLookup fixture resets it to nullptr in TearDown so later tests use the system
 * resolver again.
 */
#include <netdb.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include "platform/winsock/winsock.h"
#include "tests/platform/winsock/notice_recorder.h"

using namespace winsock;
using winsock_test::NoticeRecorder;

namespace {

TEST(WinsockErrors, ErrnoAndAddrInfoCodesBecomeWinsockNumbers) {
  const struct {
    int error;
    int expected;
  } errnos[] = {{EAGAIN, WSAEWOULDBLOCK}, {ECONNRESET, WSAECONNRESET},   {ECONNREFUSED, WSAECONNREFUSED},
                {ETIMEDOUT, WSAETIMEDOUT}, {ENOTCONN, WSAENOTCONN},       {EADDRINUSE, WSAEADDRINUSE},
                {ENOTSOCK, WSAENOTSOCK},   {EINVAL, WSAEINVAL},           {EHOSTUNREACH, WSAEHOSTUNREACH},
                {ECONNABORTED, WSAECONNABORTED}, {0, 0}};
  for (const auto& c : errnos) EXPECT_EQ(WinsockErrorFromErrno(c.error), c.expected) << c.error;

  const struct {
    int code;
    int expected;
  } codes[] = {{EAI_NONAME, WSAHOST_NOT_FOUND}, {EAI_AGAIN, WSATRY_AGAIN}, {EAI_FAIL, WSANO_RECOVERY},
               {EAI_NODATA, WSANO_DATA},         {EAI_MEMORY, WSAENOBUFS}};
  // The second argument carries an errno value. As the next check shows, it decides the result for
  // EAI_SYSTEM.
  for (const auto& c : codes) EXPECT_EQ(WinsockErrorFromAddrInfo(c.code, 0), c.expected) << c.code;
  EXPECT_EQ(WinsockErrorFromAddrInfo(EAI_SYSTEM, ECONNREFUSED), WSAECONNREFUSED);
}

TEST(WinsockNames, ServiceProtocolAndAddressTables) {
  uint16_t port = 0;
  const std::string tcp = "tcp";
  // The port comes back in network byte order, hence ToHost16. A nullptr protocol means any
  // protocol.
  ASSERT_TRUE(getservbyname("smtp", &tcp, port));
  EXPECT_EQ(ToHost16(port), 25);
  ASSERT_TRUE(getservbyname("http", nullptr, port));
  EXPECT_EQ(ToHost16(port), 80);
  EXPECT_FALSE(getservbyname("no-such-service", &tcp, port));
  // A failed service lookup leaves WSANO_DATA as the last error.
  EXPECT_EQ(WSAGetLastError(), WSANO_DATA);

  int protocol = 0;
  ASSERT_TRUE(getprotobyname("udp", protocol));
  EXPECT_EQ(protocol, 17);
  EXPECT_FALSE(getprotobyname("no-such-protocol", protocol));

  EXPECT_EQ(inet_addr("10.1.2.3"), ToNetwork32(0x0A010203u));
  EXPECT_EQ(inet_ntoa(ToNetwork32(0x7F000001u)), "127.0.0.1");
  // Text that is not an address gives kInAddrNone.
  EXPECT_EQ(inet_addr("not an address"), kInAddrNone);
}

TEST(WinsockNames, IPv6AddressesAreKnownBareInBracketsAndWithAZone) {
  // Accepted forms are bare, fully bracketed, and with a % zone given as a name or a number.
  // Rejected forms are unbalanced or empty brackets, a leading space, IPv4, host names, and "1:2",
  // which has too few groups and no "::".
  const struct {
    const char* text;
    bool ipv6;
  } cases[] = {{"::1", true},          {"[::1]", true},        {"fe80::1%eth0", true},   {"[fe80::1%2]", true},
               {"2001:db8::7", true},  {"::ffff:10.0.0.1", true}, {"127.0.0.1", false}, {"localhost", false},
               {"[::1", false},        {"::1]", false},        {"[]", false},            {"", false},
               {" ::1", false},        {"1:2", false},         {"ip6-localhost", false}};
  for (const auto& c : cases) EXPECT_EQ(IsIPv6Address(c.text), c.ipv6) << "'" << c.text << "'";
}

TEST(WinsockNames, StartAndCleanUpAreCounted) {
  const int before = WinsockStartCount();
  EXPECT_EQ(WSAStartup(0x0101), 0);
  // Checked against the count taken before, because it may already be above zero; each startup
  // adds one and each cleanup takes one away.
  EXPECT_EQ(WinsockStartCount(), before + 1);
  EXPECT_EQ(WSACleanup(), 0);
  EXPECT_EQ(WinsockStartCount(), before);
}

class WinsockLookup : public ::testing::Test {
 protected:
  void TearDown() override { SetHostResolver(nullptr); }
  NoticeRecorder recorder_;
};

TEST_F(WinsockLookup, HostNameLookupPostsItsResultOrItsError) {
  // The test resolver returns 0 and fills `addresses` on success, or returns a Winsock error.
  SetHostResolver([](const std::string& name, std::vector<uint32_t>& addresses) {
    if (name != "mail.example") return WSAHOST_NOT_FOUND;
    addresses = {inet_addr("10.0.0.7"), inet_addr("10.0.0.8")};
    return 0;
  });
  // 1026 is the message number to post. A nonzero handle means the lookup was started.
  const int found = WSAAsyncGetHostByName(recorder_.Post(), 1026, "mail.example");
  ASSERT_NE(found, 0);
  // Waiting for the first notice before starting the second lookup fixes their order in the
  // record.
  ASSERT_TRUE(recorder_.PumpUntil(1));
  const int missing = WSAAsyncGetHostByName(recorder_.Post(), 1026, "nowhere.example");
  ASSERT_TRUE(recorder_.PumpUntil(2));
  const auto notices = recorder_.Notices();
  EXPECT_EQ(notices[0].wparam, static_cast<uintptr_t>(found));
  EXPECT_EQ(notices[0].Error(), 0);
  THostEntry entry;
  ASSERT_TRUE(WSAAsyncLookupResult(found, entry));
  EXPECT_EQ(entry.addresses, (std::vector<uint32_t>{inet_addr("10.0.0.7"), inet_addr("10.0.0.8")}));
  // The result was handed out by the first call, so a second call finds nothing.
  EXPECT_FALSE(WSAAsyncLookupResult(found, entry));  // taken once

  EXPECT_EQ(notices[1].wparam, static_cast<uintptr_t>(missing));
  EXPECT_EQ(notices[1].Error(), WSAHOST_NOT_FOUND);

  THostEntry blocking;
  // The blocking lookup goes through the same test resolver and sets the last error.
  EXPECT_FALSE(gethostbyname("nowhere.example", blocking));
  EXPECT_EQ(WSAGetLastError(), WSAHOST_NOT_FOUND);
}

// No test resolver is installed here, so the system resolver answers.
TEST_F(WinsockLookup, SystemResolverFindsLocalhostWithoutTheNetwork) {
  THostEntry entry;
  ASSERT_TRUE(gethostbyname("localhost", entry));
  ASSERT_FALSE(entry.addresses.empty());
  EXPECT_EQ(entry.addresses[0], inet_addr("127.0.0.1"));
}

TEST_F(WinsockLookup, CancelledLookupPostsNothing) {
  std::atomic<bool> release{false};
  SetHostResolver([&](const std::string&, std::vector<uint32_t>& addresses) {
    // Holds the lookup for up to about one second (500 times 2 ms) until released, so the cancel
    // lands while the lookup is still running.
    for (int i = 0; i < 500 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    addresses = {inet_addr("10.0.0.1")};
    return 0;
  });
  const int handle = WSAAsyncGetHostByName(recorder_.Post(), 1026, "slow.example");
  ASSERT_NE(handle, 0);
  EXPECT_EQ(WSACancelAsyncRequest(handle), 0);
  // The first cancel removed the request, so a second cancel of the same handle fails.
  EXPECT_EQ(WSACancelAsyncRequest(handle), kSocketError);
  release = true;
  // After the release the resolver finishes. Pumping for 150 ms gives any notice it might post
  // time to arrive.
  recorder_.PumpFor(150);
  EXPECT_TRUE(recorder_.Notices().empty());
}

}  // namespace
