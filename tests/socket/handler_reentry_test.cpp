#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "platform/messages/application.h"
#include "socket/sync_wsocket.h"
#include "socket/winsock_binding.h"
#include "tests/socket/pump.h"
#include "tests/socket/test_peer.h"

using socket_test::TestPeer;
using socket_test::WaitFor;

namespace {

// A socket whose synchronous wait gives up, so that a fault ends the test
// instead of hanging it; it also shows its descriptor.
class TestSocket : public TWSocket {
 public:
  explicit TestSocket(int timeout_ms = 3000) { timeout_ms_ = timeout_ms; }
  winsock::TSocket Descriptor() const { return handle_; }
};

bool ConnectTo(TCustomWSocket& socket, const TestPeer& peer) {
  socket.SetAddr("127.0.0.1");
  socket.SetPort(peer.PortText());
  socket.Connect();
  return WaitFor([&] { return socket.State() == wsConnected; });
}

TEST(SocketLifetime, FreedInsideASynchronousWaitGoesWhenTheWaitReturns) {
  TestPeer peer(TestPeer::kEcho);
  auto* socket = new TestSocket;
  // One handler call per notice: the second reply comes with a notice posted
  // after the free.
  socket->SetComponentOptions(wsoNoReceiveLoop);
  ASSERT_TRUE(ConnectTo(*socket, peer));
  const int live = LiveSocketCount;
  std::string got;
  bool done = false;
  int live_at_second_reply = -1;
  socket->OnDataAvailable = [&](TObject*, uint16_t) {
    got += socket->ReceiveText();
    if (got == "one") {
      socket->PostFree();  // handled inside the wait below
      socket->SendText("two");
    } else if (got == "onetwo") {
      live_at_second_reply = LiveSocketCount;
      done = true;
    }
  };
  EXPECT_EQ(socket->RunAndWait([&] { socket->SendText("one"); }, done), 0);
  EXPECT_EQ(live_at_second_reply, live);  // still there while the wait ran
  EXPECT_EQ(LiveSocketCount, live - 1);   // and gone once it returned
}

TEST(SocketLifetime, FreedAndWaitingInsideADataHandlerGoesAfterTheHandler) {
  for (const bool line_mode : {false, true}) {
    TestPeer peer(TestPeer::kSendAndClose, std::vector<std::string>{"a\r\n", "b\r\n"});
    auto* socket = new TWSocket;
    socket->SetLineMode(line_mode);
    const int live = LiveSocketCount;
    std::vector<std::string> got;
    bool closed = false;
    int live_after_wait = -1;
    socket->OnDataAvailable = [&](TObject*, uint16_t) {
      got.push_back(socket->ReceiveText());
      if (got.size() != 1) return;
      socket->PostFree();
      socket->AwaitPeerClose();  // runs the free's message and the close
      live_after_wait = LiveSocketCount;
    };
    socket->OnSessionClosed = [&](TObject*, uint16_t) { closed = true; };
    socket->SetAddr("127.0.0.1");
    socket->SetPort(peer.PortText());
    socket->Connect();
    ASSERT_TRUE(WaitFor([&] { return LiveSocketCount == live - 1; })) << "line mode " << line_mode;
    EXPECT_EQ(live_after_wait, live) << "line mode " << line_mode;
    EXPECT_TRUE(closed);
    std::string all;
    for (const auto& piece : got) all += piece;
    EXPECT_EQ(all, "a\r\nb\r\n") << "line mode " << line_mode;
    if (line_mode) {
      EXPECT_EQ(got, (std::vector<std::string>{"a\r\n", "b\r\n"}));
    }
  }
}

TEST(SocketLifetime, FreedFromAnEventOfAProgramCallGoesFromTheLoop) {
  // Close is the program's call: after its OnSessionClosed it may go on, so
  // the free asked for inside waits for the message loop.
  TestPeer peer(TestPeer::kEcho);
  auto* socket = new TestSocket(200);
  ASSERT_TRUE(ConnectTo(*socket, peer));
  const int live = LiveSocketCount;
  int live_after_wait = -1;
  socket->OnSessionClosed = [&](TObject*, uint16_t) {
    socket->PostFree();
    bool never = false;
    socket->WaitForFlag(never);  // runs the free's message, times out
    live_after_wait = LiveSocketCount;
  };
  socket->Close();
  EXPECT_EQ(live_after_wait, live);
  EXPECT_EQ(LiveSocketCount, live);
  ASSERT_TRUE(WaitFor([&] { return LiveSocketCount == live - 1; }));
}

TEST(SocketLifetime, DestructorWhoseCloseFailsDoesNotThrow) {
  TestPeer peer(TestPeer::kCollect);
  {
    TestSocket socket;
    ASSERT_TRUE(ConnectTo(socket, peer));
    // The descriptor goes behind the socket's back: its own close then fails.
    ::close(socket.Descriptor());
    try {
      socket.Close();
      ADD_FAILURE() << "nothing raised";
    } catch (const ESocketException& e) {
      EXPECT_NE(e.Message().find("in function Disconnect (closesocket)"), std::string::npos) << e.Message();
    }
  }
  {
    auto socket = std::make_unique<TestSocket>();
    TestPeer other(TestPeer::kCollect);
    ASSERT_TRUE(ConnectTo(*socket, other));
    ::close(socket->Descriptor());
    socket.reset();  // would end the program if the failure were raised here
  }
}

TEST(SocketHandlers, AFailingBackgroundExceptionHandlerGoesToTheApplicationReport) {
  TCustomWSocket socket;
  socket.SetProto("udp");
  socket.SetAddr("127.0.0.1");
  socket.SetPort("9");
  socket.Connect();
  ASSERT_EQ(socket.State(), wsConnected);
  std::string reported;
  Application().OnException = [&](TObject*, const std::exception& e) { reported = e.what(); };
  socket.OnBgException = [&](TObject*, const Exception&, bool&) { throw Exception("handler failed too"); };
  PostMessage(socket.Handle(), WM_TRIGGER_EXCEPTION, 0, 0);
  const bool seen = WaitFor([&] { return !reported.empty(); });
  Application().OnException = nullptr;
  ASSERT_TRUE(seen);
  EXPECT_EQ(reported, "handler failed too");
  EXPECT_EQ(socket.State(), wsClosed);  // still aborted
}

TEST(SocketHandlers, AwaitPeerCloseWaitsWhateverErrorAnEarlierCallLeft) {
  TestPeer peer(TestPeer::kSendOnCue, std::vector<std::string>{"one two ", "three"});
  TWSocket socket;
  std::string got;
  socket.OnDataAvailable = [&](TObject*, uint16_t) { got += socket.ReceiveText(); };
  ASSERT_TRUE(ConnectTo(socket, peer));
  ASSERT_TRUE(WaitFor([&] { return got == "one two "; }));
  socket.SendText("+");
  peer.Collected();  // the peer has sent the rest and closed; no notice of it has run yet
  winsock::WSASetLastError(winsock::WSAECONNREFUSED);  // as an earlier failed call leaves it
  socket.AwaitPeerClose();
  EXPECT_EQ(socket.State(), wsClosed);
  EXPECT_EQ(got, "one two three");
}

}  // namespace
