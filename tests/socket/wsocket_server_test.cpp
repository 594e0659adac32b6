/*
 * Tests TCustomWSocket as a listener and in its side jobs: a TCP listen that hands each accepted
 * handle to a second socket through Dup, a UDP listen, refused Accept and Dup, name lookups
 * through a stub resolver, the count of live sockets against Winsock start-up, and work posted to
 * the socket's window. Most results arrive as events while the tests wait in WaitFor or PumpFor,
 * and the tests then check what the handlers stored.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/messages/hidden_window.h"
#include "platform/winsock/winsock.h"
#include "socket/winsock_binding.h"
#include "socket/wsocket.h"
#include "tests/socket/test_peer.h"
#include "tests/socket/pump.h"

using socket_test::WaitFor;

namespace {

TEST(SocketServer, ListenAcceptAndDupCarryASession) {
  TCustomWSocket server;
  TCustomWSocket served;
  TCustomWSocket client;
  server.SetAddr("127.0.0.1");
  // Port 0 lets the system choose; LocalPortText then reports the real port, which the client
  // connects to.
  server.SetPort("0");
  int available = 0;
  server.OnSessionAvailable = [&](TObject*, uint16_t error) {
    EXPECT_EQ(error, 0);
    ++available;
    // Accept runs inside OnSessionAvailable and its handle goes to served, so served carries the
    // session while server keeps listening.
    served.Dup(server.Accept());
  };
  server.Listen();
  ASSERT_EQ(server.State(), wsListening);
  const std::string port = server.LocalPortText();
  EXPECT_NE(port, "0");
  EXPECT_EQ(server.LocalAddrText(), "127.0.0.1");

  std::string got;
  served.OnDataAvailable = [&](TObject*, uint16_t) { got += served.ReceiveText(); };
  bool client_closed = false;
  client.OnSessionClosed = [&](TObject*, uint16_t error) {
    EXPECT_EQ(error, 0);
    client_closed = true;
  };
  client.SetAddr("127.0.0.1");
  client.SetPort(port);
  client.OnSessionConnected = [&](TObject*, uint16_t) { client.SendText("over the wire"); };
  client.Connect();
  ASSERT_TRUE(WaitFor([&] { return got == "over the wire"; }));
  EXPECT_EQ(available, 1);
  EXPECT_EQ(served.State(), wsConnected);
  EXPECT_EQ(served.PeerAddr(), "127.0.0.1");
  // served's peer port is the client's local port, so the accepted handle is the client's own
  // connection.
  EXPECT_EQ(served.PeerPort(), client.LocalPortText());

  // Closing the served side reaches the client as OnSessionClosed with error 0.
  served.Close();
  ASSERT_TRUE(WaitFor([&] { return client_closed; }));
  EXPECT_EQ(client.State(), wsClosed);
}

TEST(SocketServer, DatagramListenerReceivesWithTheSendersAddress) {
  TCustomWSocket listener;
  listener.SetProto("udp");
  listener.SetAddr("127.0.0.1");
  listener.SetPort("0");
  std::vector<std::string> states;
  listener.OnChangeState = [&](TObject*, TSocketState, TSocketState n) { states.push_back(std::to_string(n)); };
  int connected = -1;
  listener.OnSessionConnected = [&](TObject*, uint16_t e) { connected = e; };
  std::string got;
  winsock::TSockAddrIn from;
  listener.OnDataAvailable = [&](TObject*, uint16_t) {
    char buffer[64];
    const int n = listener.ReceiveDatagram(buffer, sizeof buffer, from);
    if (n > 0) got.assign(buffer, n);
  };
  listener.Listen();
  // A UDP listen passes through bound and listening to connected, with OnSessionConnected
  // reporting 0, all before Listen returns.
  EXPECT_EQ(states, (std::vector<std::string>{std::to_string(wsBound), std::to_string(wsListening),
                                              std::to_string(wsConnected)}));
  EXPECT_EQ(connected, 0);

  TCustomWSocket sender;
  sender.SetProto("udp");
  sender.SetAddr("127.0.0.1");
  sender.SetPort(listener.LocalPortText());
  sender.Connect();
  winsock::TSockAddrIn to;
  ASSERT_EQ(listener.LocalSockAddr(to), 0);
  EXPECT_EQ(sender.SendDatagram(to, "ping", 4), 4);
  ASSERT_TRUE(WaitFor([&] { return got == "ping"; }));
  // ReceiveDatagram fills from with the sender's address, so its port matches the sender's local
  // port.
  EXPECT_EQ(winsock::ToHost16(from.sin_port), std::stoi(sender.LocalPortText()));
}

TEST(SocketServer, AcceptOutsideListeningAndDupOfNoHandleAreRefused) {
  TCustomWSocket socket;
  std::vector<int> errors;
  socket.OnError = [&](TObject*) { errors.push_back(socket.LastError()); };
  // OnError is set, so neither call raises; each reports 10022 through the handler, and the state
  // stays closed.
  EXPECT_EQ(socket.Accept(), winsock::kInvalidSocket);
  socket.Dup(-1);
  EXPECT_EQ(errors, (std::vector<int>{10022, 10022}));
  EXPECT_EQ(socket.State(), wsClosed);
}

class SocketLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    // The stub knows only mail.example, with two addresses, and answers WSAHOST_NOT_FOUND for any
    // other name, so no lookup depends on a real name server.
    winsock::SetHostResolver([](const std::string& name, std::vector<uint32_t>& addresses) {
      if (name != "mail.example") return winsock::WSAHOST_NOT_FOUND;
      addresses = {winsock::inet_addr("10.1.1.1"), winsock::inet_addr("10.1.1.2")};
      return 0;
    });
    socket_.OnDnsLookupDone = [this](TObject*, uint16_t error) { done_.push_back(error); };
  }
  void TearDown() override { winsock::SetHostResolver(nullptr); }

  TCustomWSocket socket_;
  std::vector<int> done_;
};

TEST_F(SocketLookup, DottedAddressIsDoneBeforeTheCallReturns) {
  // A dotted address needs no resolver: the event fires with 0 during the call, DnsResult is the
  // text itself and the list stays empty.
  socket_.DnsLookup("192.168.1.1");
  EXPECT_EQ(done_, std::vector<int>{0});
  EXPECT_EQ(socket_.DnsResult(), "192.168.1.1");
  EXPECT_TRUE(socket_.DnsResultList().empty());
}

TEST_F(SocketLookup, HostNameIsDoneLaterWithEveryAddress) {
  // A name goes to the resolver, and its answer comes back later, so nothing has fired when the
  // call returns; DnsResult holds the first address and DnsResultList all of them in the stub's
  // order.
  socket_.DnsLookup("mail.example");
  EXPECT_TRUE(done_.empty());
  ASSERT_TRUE(WaitFor([&] { return !done_.empty(); }));
  EXPECT_EQ(done_, std::vector<int>{0});
  EXPECT_EQ(socket_.DnsResult(), "10.1.1.1");
  EXPECT_EQ(socket_.DnsResultList(), (std::vector<std::string>{"10.1.1.1", "10.1.1.2"}));

  // An unknown name on the same socket clears DnsResult, and the stub's refusal arrives as 11001.
  socket_.DnsLookup("nowhere.example");
  ASSERT_TRUE(WaitFor([&] { return done_.size() == 2; }));
  EXPECT_EQ(done_[1], 11001);
  EXPECT_EQ(socket_.DnsResult(), "");
}

TEST_F(SocketLookup, IPv6AddressIsRefusedBeforeTheCallReturnsAndANameIsLookedUp) {
  // Each IPv6 form, bracketed or not, is refused during the call with 10047; ip6-localhost is only
  // a name, so it goes to the stub, which does not know it.
  for (const char* address : {"::1", "[::1]", "2001:db8::7"}) {
    done_.clear();
    socket_.DnsLookup(address);
    EXPECT_EQ(done_, std::vector<int>{10047}) << address;
    EXPECT_EQ(socket_.DnsResult(), "") << address;
  }
  done_.clear();
  socket_.DnsLookup("ip6-localhost");
  EXPECT_TRUE(done_.empty());
  ASSERT_TRUE(WaitFor([&] { return !done_.empty(); }));
  EXPECT_EQ(done_, std::vector<int>{11001});
}

TEST_F(SocketLookup, CancelFiresInterruptedAndTheLateResultIsDropped) {
  socket_.DnsLookup("mail.example");
  // Cancelling fires the event at once with 10004; pumping afterwards shows the stub's later
  // answer neither fires again nor sets DnsResult.
  socket_.CancelLookup();
  EXPECT_EQ(done_, std::vector<int>{10004});
  socket_test::PumpFor(100);
  EXPECT_EQ(done_, std::vector<int>{10004});
  EXPECT_EQ(socket_.DnsResult(), "");
}

TEST_F(SocketLookup, EmptyNameIsRefused) {
  try {
    // With no OnError set, DnsLookup raises for an empty name; ReverseDnsLookup, with OnError set,
    // does not raise and reports 10022 through OnDnsLookupDone.
    socket_.DnsLookup("");
    ADD_FAILURE() << "nothing raised";
  } catch (const ESocketException& e) {
    EXPECT_EQ(e.Message(), "DNS lookup: invalid host name.");
  }
  socket_.OnError = [](TObject*) {};
  socket_.ReverseDnsLookup("");
  EXPECT_EQ(done_, std::vector<int>{10022});
}

TEST(SocketLookupLifetime, DestroyingDuringALookupCancelsItWithoutTheEvent) {
  int done = 0;
  {
    TCustomWSocket socket;
    socket.OnDnsLookupDone = [&](TObject*, uint16_t) { ++done; };
    // The socket is destroyed while this lookup is pending; pumping afterwards shows the done
    // event never reaches its handler.
    socket.DnsLookup("localhost");
  }
  socket_test::PumpFor(100);
  EXPECT_EQ(done, 0);
}

TEST(SocketLiveCount, TheLastSocketToGoCleansWinsockUp) {
  // Making sockets does not start Winsock; the first lookup does, once, and only the last socket
  // to go stops it. Two rounds show the count returns to base and can start again.
  UnloadWinsock();
  const int base = winsock::WinsockStartCount();
  for (int round = 0; round < 2; ++round) {
    auto first = std::make_unique<TCustomWSocket>();
    auto second = std::make_unique<TCustomWSocket>();
    EXPECT_FALSE(WinsockLoaded());  // making a socket does not start Winsock
    first->DnsLookup("127.0.0.1");
    EXPECT_TRUE(WinsockLoaded());
    EXPECT_EQ(winsock::WinsockStartCount(), base + 1);
    EXPECT_EQ(LiveSocketCount, 2);
    first.reset();
    EXPECT_TRUE(WinsockLoaded());
    second.reset();
    EXPECT_FALSE(WinsockLoaded());
    EXPECT_EQ(winsock::WinsockStartCount(), base);
  }
}

TEST(SocketHandlers, ExceptionInAHandlerGoesToOnBgExceptionAndAborts) {
  TCustomWSocket socket;
  socket.SetProto("udp");
  socket.SetAddr("127.0.0.1");
  socket.SetPort("9");
  socket.Connect();
  ASSERT_EQ(socket.State(), wsConnected);
  std::string seen;
  socket.OnBgException = [&](TObject*, const Exception& e, bool&) { seen = e.Message(); };
  // The message makes the socket's window raise inside its handler; the exception goes to
  // OnBgException and the socket ends closed.
  PostMessage(socket.Handle(), WM_TRIGGER_EXCEPTION, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return !seen.empty(); }));
  EXPECT_EQ(seen, "Test exception in WSocket");
  EXPECT_EQ(socket.State(), wsClosed);
}

TEST(SocketHandlers, PostCloseAndPostFreeActAfterTheHandlerReturns) {
  auto* socket = new TCustomWSocket;
  socket->SetProto("udp");
  socket->SetAddr("127.0.0.1");
  socket->SetPort("9");
  socket->Connect();
  bool closed = false;
  socket->OnSessionClosed = [&](TObject*, uint16_t) { closed = true; };
  // PostClose only posts: the state is still connected when it returns, and the close and its
  // event come later.
  socket->PostClose();
  EXPECT_EQ(socket->State(), wsConnected);
  ASSERT_TRUE(WaitFor([&] { return closed; }));
  EXPECT_EQ(socket->State(), wsClosed);
  const int live = LiveSocketCount;
  // PostFree deletes the socket later, so socket is not touched after this; the live count falling
  // by one shows it went.
  socket->PostFree();
  ASSERT_TRUE(WaitFor([&] { return LiveSocketCount == live - 1; }));
}

}  // namespace

namespace {

TEST(SocketHandlers, FreedDuringItsOwnDrainGoesWhenTheWaitReturns) {
  // The peer reads nothing until cued, so most of the 16 << 20 bytes stay queued and
  // DrainSendQueue must wait.
  socket_test::TestPeer peer(socket_test::TestPeer::kCollectOnCue);
  auto* socket = new TCustomWSocket;
  socket->SetAddr("127.0.0.1");
  socket->SetPort(peer.PortText());
  socket->Connect();
  ASSERT_TRUE(WaitFor([&] { return socket->State() == wsConnected; }));
  const std::string data(16 << 20, 'f');  // more than the kernel holds while the peer does not read
  socket->Send(data.data(), static_cast<int>(data.size()));
  const int live = LiveSocketCount;
  socket->PostFree();  // handled inside the drain's wait
  // The peer starts reading from a message behind the free's, so the drain
  // cannot end before the free was asked for, however the threads run.
  const HWND cue = AllocateHiddenWindow([&](TMessage&) { peer.Cue(); });
  PostMessage(cue, WM_USER, 0, 0);
  // The free and then the cue are both handled while the drain waits; the socket must survive
  // until the wait returns.
  socket->DrainSendQueue();
  ReleaseHiddenWindow(cue);
  EXPECT_EQ(LiveSocketCount, live - 1);  // freed once the wait returned, not before
  // Every byte still reaches the peer, although the socket was asked to free itself during the
  // drain.
  EXPECT_EQ(peer.Collected().size(), data.size());
}

}  // namespace
