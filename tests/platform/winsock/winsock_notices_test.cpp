/*
 * Tests WSAAsyncSelect notices on loopback TCP: which events are posted, what re-arms each one,
 * and which error each carries. Every selected socket posts kMessage through a NoticeRecorder,
 * with the socket in wparam and the event and error packed into lparam. Listener gives a blocking
 * accepting socket on a free port. The fixture's Connect sets up a selected client and its
 * accepted server side, then clears the connect and write notices so each test starts with an
 * empty record. Tests pump until the expected notices arrive, then pump longer to show no more
 * come.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/winsock/winsock.h"
#include "tests/platform/winsock/notice_recorder.h"

using namespace winsock;
using winsock_test::NoticeRecorder;

namespace {

// The message number every selected socket posts in these tests.
constexpr unsigned kMessage = 1025;
constexpr long kAllEvents = kFdRead | kFdWrite | kFdAccept | kFdConnect | kFdClose;

TSockAddrIn Loopback(uint16_t port) {
  TSockAddrIn a;
  // The port is stored in network byte order.
  a.sin_port = ToNetwork16(port);
  a.sin_addr = inet_addr("127.0.0.1");
  return a;
}

// A blocking listener on 127.0.0.1 and a free port.
struct Listener {
  TSocket fd = kInvalidSocket;
  uint16_t port = 0;
  Listener() {
    fd = winsock::socket(kAfInet, kSockStream, kIpProtoTcp);
    // Port 0 lets the system choose a free port, which getsockname reads back below.
    EXPECT_EQ(winsock::bind(fd, Loopback(0)), 0);
    EXPECT_EQ(winsock::listen(fd, 5), 0);
    TSockAddrIn bound;
    winsock::getsockname(fd, bound);
    port = ToHost16(bound.sin_port);
  }
  // Closing on destruction is what lets a Listener in an inner scope leave a port with no one
  // listening.
  ~Listener() { closesocket(fd); }
};

class WinsockNotices : public ::testing::Test {
 protected:
  void TearDown() override {
    // Tests that close a socket themselves set it to kInvalidSocket, so it is not closed twice.
    if (client_ != kInvalidSocket) closesocket(client_);
    if (server_ != kInvalidSocket) closesocket(server_);
  }

  // A selected client connected to an accepted (blocking) server side;
  // the connect and first write notices are taken off.
  void Connect() {
    client_ = winsock::socket(kAfInet, kSockStream, kIpProtoTcp);
    ASSERT_EQ(WSAAsyncSelect(client_, recorder_.Post(), kMessage, kAllEvents), 0);
    // A selected socket does not block, so connect reports an error with WSAEWOULDBLOCK while the
    // connection completes.
    ASSERT_EQ(winsock::connect(client_, Loopback(listener_.port)), kSocketError);
    ASSERT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    // accept on the blocking listener waits until the connection is queued.
    server_ = winsock::accept(listener_.fd, nullptr);
    ASSERT_GE(server_, 0);
    // The two notices are the connect and the first write.
    ASSERT_TRUE(recorder_.PumpUntil(2));
    recorder_.Clear();
  }

  std::vector<int> Events() {
    std::vector<int> events;
    for (const auto& n : recorder_.Notices()) events.push_back(n.Event());
    return events;
  }

  NoticeRecorder recorder_;
  // recorder_ is declared before listener_, so it is built first and destroyed last.
  Listener listener_;
  TSocket client_ = kInvalidSocket;
  TSocket server_ = kInvalidSocket;
};

TEST_F(WinsockNotices, ConnectGivesConnectThenOneWriteNotice) {
  client_ = winsock::socket(kAfInet, kSockStream, kIpProtoTcp);
  ASSERT_EQ(WSAAsyncSelect(client_, recorder_.Post(), kMessage, kAllEvents), 0);
  EXPECT_EQ(winsock::connect(client_, Loopback(listener_.port)), kSocketError);
  EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
  ASSERT_TRUE(recorder_.PumpUntil(2));
  // Pumping after the two notices arrive shows that only one write notice comes.
  recorder_.PumpFor(150);
  const auto notices = recorder_.Notices();
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0].message, kMessage);
  EXPECT_EQ(notices[0].wparam, static_cast<uintptr_t>(client_));
  EXPECT_EQ(notices[0].Event(), kFdConnect);
  EXPECT_EQ(notices[0].Error(), 0);
  EXPECT_EQ(notices[1].Event(), kFdWrite);
  // The connect notice's lparam is still current for the open client.
  EXPECT_TRUE(WSANoticeIsCurrent(client_, notices[0].lparam));
}

TEST_F(WinsockNotices, RefusedConnectGivesConnectNoticeWithErrorAndNoClose) {
  uint16_t closed_port;
  {
    Listener gone;
    closed_port = gone.port;
  }
  client_ = winsock::socket(kAfInet, kSockStream, kIpProtoTcp);
  ASSERT_EQ(WSAAsyncSelect(client_, recorder_.Post(), kMessage, kAllEvents), 0);
  // The result is not checked; the outcome is read from the notice.
  winsock::connect(client_, Loopback(closed_port));
  ASSERT_TRUE(recorder_.PumpUntil(1));
  recorder_.PumpFor(150);
  const auto notices = recorder_.Notices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].Event(), kFdConnect);
  // A refused connect gives only the connect notice with the error, and no close notice.
  EXPECT_EQ(notices[0].Error(), WSAECONNREFUSED);
}

TEST_F(WinsockNotices, ReadNoticeIsReArmedOnlyByAReceive) {
  Connect();
  ASSERT_EQ(winsock::send(server_, "0123456789", 10, 0), 10);
  ASSERT_TRUE(recorder_.PumpUntil(1));
  recorder_.PumpFor(150);
  EXPECT_EQ(Events(), std::vector<int>{kFdRead});  // data still waiting, but no second notice

  char buffer[16];
  // Reading 4 of the 10 bytes re-arms the read notice, and since 6 bytes remain, a second one is
  // posted.
  ASSERT_EQ(winsock::recv(client_, buffer, 4, 0), 4);
  ASSERT_TRUE(recorder_.PumpUntil(2));
  EXPECT_EQ(Events(), (std::vector<int>{kFdRead, kFdRead}));

  // Reading the remaining 6 bytes empties the socket, so no third notice follows.
  ASSERT_EQ(winsock::recv(client_, buffer, sizeof buffer, 0), 6);
  recorder_.PumpFor(100);
  EXPECT_EQ(recorder_.Notices().size(), 2u);
}

TEST_F(WinsockNotices, OrderlyCloseComesAfterTheLastDataWithError0) {
  Connect();
  ASSERT_EQ(winsock::send(server_, "bye", 3, 0), 3);
  // The peer sends and then closes. The close notice comes only after the client has read the
  // data.
  closesocket(server_);
  server_ = kInvalidSocket;
  ASSERT_TRUE(recorder_.PumpUntil(1));
  recorder_.PumpFor(100);
  EXPECT_EQ(Events(), std::vector<int>{kFdRead});
  char buffer[8];
  ASSERT_EQ(winsock::recv(client_, buffer, sizeof buffer, 0), 3);
  ASSERT_TRUE(recorder_.PumpUntil(2));
  recorder_.PumpFor(100);
  const auto notices = recorder_.Notices();
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[1].Event(), kFdClose);
  // An orderly close carries error 0.
  EXPECT_EQ(notices[1].Error(), 0);
}

TEST_F(WinsockNotices, PeerResetGivesCloseNoticeWith10054) {
  Connect();
  // Linger on with a zero time-out makes the close send a reset, which arrives as a close notice
  // with WSAECONNRESET (10054).
  const TLinger abort_on_close{1, 0};
  ASSERT_EQ(winsock::setsockopt(server_, kSolSocket, kSoLinger, &abort_on_close, sizeof abort_on_close), 0);
  closesocket(server_);
  server_ = kInvalidSocket;
  ASSERT_TRUE(recorder_.PumpUntil(1));
  const auto notices = recorder_.Notices();
  EXPECT_EQ(notices[0].Event(), kFdClose);
  EXPECT_EQ(notices[0].Error(), WSAECONNRESET);
}

TEST_F(WinsockNotices, WriteNoticeFollowsASendThatWouldBlock) {
  Connect();
  std::string chunk(65536, 'x');
  long queued = 0;
  int result = 0;
  // Sends 64 KiB chunks until the buffers are full, up to 1000 chunks. `queued` counts the bytes
  // accepted.
  for (int i = 0; i < 1000 && (result = winsock::send(client_, chunk.data(), 65536, 0)) > 0; ++i) queued += result;
  ASSERT_EQ(result, kSocketError);
  ASSERT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
  recorder_.PumpFor(50);
  // No write notice comes while the buffers are still full.
  EXPECT_TRUE(recorder_.Notices().empty());
  // The server drains everything that was queued. The freed room then brings exactly one write
  // notice.
  for (long got = 0; got < queued;) {
    const int n = winsock::recv(server_, chunk.data(), 65536, 0);
    ASSERT_GT(n, 0);
    got += n;
  }
  ASSERT_TRUE(recorder_.PumpUntil(1));
  recorder_.PumpFor(100);
  EXPECT_EQ(Events(), std::vector<int>{kFdWrite});
}

TEST_F(WinsockNotices, AcceptNoticeIsReArmedByAccept) {
  TSocket listening = winsock::socket(kAfInet, kSockStream, kIpProtoTcp);
  ASSERT_EQ(winsock::bind(listening, Loopback(0)), 0);
  ASSERT_EQ(winsock::listen(listening, 5), 0);
  TSockAddrIn bound;
  winsock::getsockname(listening, bound);
  // The listener is selected without kFdConnect.
  ASSERT_EQ(WSAAsyncSelect(listening, recorder_.Post(), kMessage, kFdRead | kFdWrite | kFdAccept | kFdClose), 0);
  TSocket a = winsock::socket(kAfInet, kSockStream, kIpProtoTcp);
  TSocket b = winsock::socket(kAfInet, kSockStream, kIpProtoTcp);
  // The blocking connects succeed because the listen backlog of 5 queues both.
  ASSERT_EQ(winsock::connect(a, bound), 0);
  ASSERT_EQ(winsock::connect(b, bound), 0);
  ASSERT_TRUE(recorder_.PumpUntil(1));
  recorder_.PumpFor(100);
  // Two connections are pending, but only one accept notice is posted until someone accepts.
  EXPECT_EQ(Events(), std::vector<int>{kFdAccept});
  TSockAddrIn peer;
  // Accepting re-arms the notice, and the connection still pending brings a second one.
  TSocket accepted = winsock::accept(listening, &peer);
  ASSERT_GE(accepted, 0);
  EXPECT_EQ(peer.sin_addr, inet_addr("127.0.0.1"));
  ASSERT_TRUE(recorder_.PumpUntil(2));
  EXPECT_EQ(Events(), (std::vector<int>{kFdAccept, kFdAccept}));
  for (TSocket s : {a, b, accepted, listening}) closesocket(s);
}

// Creates a notice for a socket, closes the socket, and gets the same descriptor number back from
// a new socket. The old notice is not current for the new socket, so a stale notice cannot pass
// for one from the reused number.
TEST(WinsockSessions, NoticeOfAClosedDescriptorIsNotCurrentWhenTheNumberComesBack) {
  TSocket first = winsock::socket(kAfInet, kSockStream, kIpProtoTcp);
  const intptr_t notice = WSAMakeSelectNotice(first, kFdRead, 0);
  EXPECT_TRUE(WSANoticeIsCurrent(first, notice));
  closesocket(first);
  EXPECT_FALSE(WSANoticeIsCurrent(first, notice));
  TSocket second = winsock::socket(kAfInet, kSockStream, kIpProtoTcp);
  ASSERT_EQ(second, first);  // Linux hands out the lowest free number again
  EXPECT_FALSE(WSANoticeIsCurrent(second, notice));
  // A notice made for the new socket is current.
  EXPECT_TRUE(WSANoticeIsCurrent(second, WSAMakeSelectNotice(second, kFdRead, 0)));
  closesocket(second);
}

}  // namespace
