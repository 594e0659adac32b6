/*
 * Drives a TCustomWSocket client against TestPeer servers on loopback and checks the order of its
 * events through a log that the fixture's handlers fill. Tests cover the connect sequence, queuing
 * when the kernel backs up, sends made from OnSendData or OnDataSent handlers, blocking drains and
 * waits, resets, orderly closes, receive notices, errors raised when no OnError is set, settings
 * that change only while closed, and UDP. Events arrive while a test waits in WaitFor or PumpFor,
 * so checks come after those waits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "socket/wsocket.h"
#include "tests/socket/pump.h"
#include "tests/socket/test_peer.h"

using socket_test::TestPeer;

using socket_test::WaitFor;

namespace {

// Indexes the table by the state's value, so its order must match TSocketState's, from invalid to
// closed, and s must be one of those eight.
const char* StateName(TSocketState s) {
  static const char* names[] = {"invalid", "opened", "bound", "connecting", "connected", "accepting", "listening", "closed"};
  return names[s];
}

// A socket whose events are written into a log, in the order they fire.
class SocketSession : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fresh socket per test, with the handlers in place before any connect, so the log starts at
    // the first state change.
    socket_ = std::make_unique<TCustomWSocket>();
    socket_->OnChangeState = [this](TObject*, TSocketState o, TSocketState n) {
      log_.push_back(std::string("state ") + StateName(o) + ">" + StateName(n));
    };
    socket_->OnSessionConnected = [this](TObject*, uint16_t e) { Log("connected", e); };
    socket_->OnSessionClosed = [this](TObject*, uint16_t e) {
      Log("closed", e);
      closed_ = true;
    };
    socket_->OnDataSent = [this](TObject*, uint16_t e) {
      Log("sent", e);
      // The first OnDataSent comes right after the connect, and tests wait for it as the sign that
      // the session is ready.
      ++data_sent_;
    };
  }

  void Log(const char* what, uint16_t error) { log_.push_back(std::string(what) + " " + std::to_string(error)); }

  // Connect returns while still connecting; the outcome comes later as events.
  void Open(uint16_t port) {
    socket_->SetAddr("127.0.0.1");
    socket_->SetPort(std::to_string(port));
    socket_->Connect();
  }


  // Reads whatever arrives into received_.
  void CollectData() {
    socket_->OnDataAvailable = [this](TObject*, uint16_t) {
      ++data_available_;
      char buffer[8192];
      const int n = socket_->Receive(buffer, sizeof buffer);
      // At most 8192 bytes per notice; data left behind brings a further notice.
      if (n > 0) received_.append(buffer, n);
    };
  }

  std::unique_ptr<TCustomWSocket> socket_;
  std::vector<std::string> log_;
  std::string received_;
  bool closed_ = false;
  int data_sent_ = 0;
  int data_available_ = 0;
};

TEST_F(SocketSession, EchoSessionFiresItsEventsInOrder) {
  TestPeer peer(TestPeer::kEcho);
  CollectData();
  Open(peer.Port());
  EXPECT_EQ(socket_->State(), wsConnecting);
  ASSERT_TRUE(WaitFor([&] { return data_sent_ == 1; }));
  EXPECT_EQ(socket_->PeerAddr(), "127.0.0.1");
  EXPECT_EQ(socket_->PeerPort(), peer.PortText());
  EXPECT_EQ(socket_->SendText("hello"), 5);
  ASSERT_TRUE(WaitFor([&] { return received_ == "hello"; }));
  EXPECT_EQ(socket_->ReadCount(), 5);
  socket_->Close();
  EXPECT_EQ(socket_->State(), wsClosed);
  // The two sent entries are the one after the connect and the one for hello; a Close the program
  // makes logs the state change before the closed event.
  EXPECT_EQ(log_, (std::vector<std::string>{"state closed>opened", "state opened>connecting",
                                            "state connecting>connected", "connected 0", "sent 0", "sent 0",
                                            "state connected>closed", "closed 0"}));
  // After the close, PeerAddr gives the text error instead of an address.
  EXPECT_EQ(socket_->PeerAddr(), "error");
}

TEST_F(SocketSession, TenMegabytesGoThroughTheQueueByteForByte) {
  TestPeer peer(TestPeer::kEcho);
  CollectData();
  Open(peer.Port());
  ASSERT_TRUE(WaitFor([&] { return data_sent_ == 1; }));
  std::string data(10 * 1024 * 1024, '\0');
  // Each byte depends on its index and shifts every 4096 bytes, so a lost, repeated or misplaced
  // piece fails the comparison.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>((i * 131 + i / 4096) & 0xFF);
  long handed_over = 0;
  // OnSendData reports each amount handed to Winsock; the sum shows how far the queue has gone
  // out.
  socket_->OnSendData = [&](TObject*, int n) { handed_over += n; };
  long sent_when_drained = -1;
  socket_->OnDataSent = [&](TObject*, uint16_t) { sent_when_drained = handed_over; };
  // Send reports the full length at once; what the kernel cannot take waits in the socket's queue.
  ASSERT_EQ(socket_->Send(data.data(), static_cast<int>(data.size())), static_cast<int>(data.size()));
  ASSERT_TRUE(WaitFor([&] { return received_.size() >= data.size(); }, 30000)) << received_.size() << " " << handed_over << " " << data_available_;
  EXPECT_TRUE(received_ == data);
  EXPECT_EQ(sent_when_drained, static_cast<long>(data.size()));  // only once the queue had drained
}

TEST_F(SocketSession, SendWithNothingQueuedGoesOutWholeAndDataSentFiresForEachSendFromTheLoop) {
  TestPeer peer(TestPeer::kCollect);
  Open(peer.Port());
  ASSERT_TRUE(WaitFor([&] { return data_sent_ == 1; }));
  std::vector<int> pieces;
  socket_->OnSendData = [&](TObject*, int n) { pieces.push_back(n); };
  const std::string data(5000, 'd');
  EXPECT_EQ(socket_->Send(data.data(), 5000), 5000);
  // Nothing waited before it, so it went to Winsock in one piece, uncopied.
  EXPECT_EQ(pieces, (std::vector<int>{5000}));
  EXPECT_EQ(socket_->SendText("and more"), 8);
  EXPECT_EQ(data_sent_, 1);  // never inside Send
  ASSERT_TRUE(WaitFor([&] { return data_sent_ >= 3; }));
  // Pumping past the moment the count reaches 3 shows no extra notice follows.
  socket_test::PumpFor(100);
  EXPECT_EQ(data_sent_, 3);  // one for each send, though both came before the loop ran
  socket_->Close();
  // Closed before Collected, because the collecting peer stops reading only when the client
  // closes, and Collected waits for that.
  EXPECT_EQ(peer.Collected(), data + "and more");
}

TEST_F(SocketSession, SendsBehindAFullKernelWaitInTheQueueAndKeepTheirOrder) {
  TestPeer peer(TestPeer::kCollectOnCue);
  Open(peer.Port());
  ASSERT_TRUE(WaitFor([&] { return data_sent_ == 1; }));
  // Reset so the counts below cover only this test's sends.
  data_sent_ = 0;
  long handed_over = 0;
  socket_->OnSendData = [&](TObject*, int n) { handed_over += n; };
  std::string expected;
  // Sizes of every kind, until the peer, which reads nothing yet, has backed the kernel up.
  const int sizes[] = {60, 1024, 65536, 1460, 100000};
  // Sends until 24 << 20 bytes are queued, cycling through the five sizes; byte j of piece i is
  // (i*7 + j) & 0xFF, so pieces differ and order errors show.
  for (int i = 0; expected.size() < (24u << 20); ++i) {
    std::string piece(static_cast<size_t>(sizes[i % 5]), '\0');
    for (size_t j = 0; j < piece.size(); ++j) piece[j] = static_cast<char>((i * 7 + j) & 0xFF);
    expected += piece;
    ASSERT_EQ(socket_->Send(piece.data(), static_cast<int>(piece.size())), static_cast<int>(piece.size()));
  }
  EXPECT_LT(handed_over, static_cast<long>(expected.size()));  // the rest waits in the queue
  // Lets everything the kernel takes go out, and any OnDataSent due so far fire, before the count
  // is taken.
  socket_test::PumpFor(50);
  const int sent_before_the_peer_reads = data_sent_;
  // Once the peer reads, the kernel drains and the queue empties into it.
  peer.Cue();
  ASSERT_TRUE(WaitFor([&] { return handed_over == static_cast<long>(expected.size()); }, 30000));
  ASSERT_TRUE(WaitFor([&] { return data_sent_ > sent_before_the_peer_reads; }));
  socket_test::PumpFor(50);
  // The queue's drain is told once, after its last byte.
  EXPECT_EQ(data_sent_, sent_before_the_peer_reads + 1);
  socket_->Close();
  EXPECT_TRUE(peer.Collected() == expected);
}

TEST_F(SocketSession, ASendFromOnSendDataGoesBehindWhatTheFirstLeftQueued) {
  TestPeer peer(TestPeer::kCollectOnCue);
  Open(peer.Port());
  ASSERT_TRUE(WaitFor([&] { return data_sent_ == 1; }));
  std::string data(16 << 20, '\0');  // more than the kernel holds while the peer does not read
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>((i * 131 + i / 4096) & 0xFF);
  long handed_over = 0;
  const std::string marker = "sent from the handler";
  bool marked = false;
  // The first hand-over of the big send queues the marker, which must come out after all of data,
  // never inside it.
  socket_->OnSendData = [&](TObject*, int n) {
    handed_over += n;
    if (marked) return;
    marked = true;
    socket_->SendText(marker);
  };
  socket_->Send(data.data(), static_cast<int>(data.size()));
  peer.Cue();
  // Both lengths handed over means the marker has left the queue as well.
  ASSERT_TRUE(WaitFor([&] { return handed_over == static_cast<long>(data.size() + marker.size()); }, 30000));
  socket_->Close();
  EXPECT_TRUE(peer.Collected() == data + marker);
}

TEST_F(SocketSession, SendsFromNestedOnSendDataHandlersLeaveInTheOrderTheyWereMade) {
  // Each hand-over sends the next record from OnSendData, so sends nest inside
  // the queue's own sending; the records still leave in the order made.
  TestPeer peer(TestPeer::kCollectOnCue);
  Open(peer.Port());
  ASSERT_TRUE(WaitFor([&] { return data_sent_ == 1; }));
  const int kRecords = 200;
  auto record = [](int n) {
    std::string text = "record " + std::to_string(n) + ";";
    // Record n is its header plus 4000 + 37n copies of one letter, so records differ in length and
    // content; record 200 carries 11400 letters.
    return text + std::string(static_cast<size_t>(4000 + n * 37), static_cast<char>('a' + n % 26));
  };
  // The filler goes first, then records 1 to 200 are appended in the order they will be sent.
  std::string expected(4 << 20, 'q');  // backs the kernel up while the peer does not read
  int next = 1;
  long handed_over = 0;
  socket_->OnSendData = [&](TObject*, int n) {
    handed_over += n;
    if (next <= kRecords) socket_->SendText(record(next++));
  };
  socket_->SendText(expected);
  for (int n = 1; n <= kRecords; ++n) expected += record(n);
  peer.Cue();
  ASSERT_TRUE(WaitFor([&] { return handed_over == static_cast<long>(expected.size()); }, 30000));
  socket_->Close();
  const std::string collected = peer.Collected();
  ASSERT_EQ(collected.size(), expected.size());
  // The first record out of place, rather than megabytes of bytes.
  for (int n = 1, at = 4 << 20; n <= kRecords; at += static_cast<int>(record(n++).size()))
    ASSERT_EQ(collected.compare(static_cast<size_t>(at), record(n).size(), record(n)), 0) << "record " << n;
}

TEST_F(SocketSession, StreamingFromOnSendDataDoesNotNest) {
  // Each record is sent from the handler told of the one before, the way a
  // large transfer streams; the peer reads as fast as it can, so nearly every
  // send goes out at once and would raise the handler inside itself.
  TestPeer peer(TestPeer::kCollect);
  Open(peer.Port());
  ASSERT_TRUE(WaitFor([&] { return data_sent_ == 1; }));
  const int kRecords = 200000;
  const size_t kRecordSize = 1000;
  auto record = [&](int n) {
    std::string text = "record " + std::to_string(n) + ";";
    // Each record is exactly kRecordSize bytes: the header, then letters to fill it.
    return text + std::string(kRecordSize - text.size(), static_cast<char>('a' + n % 26));
  };
  int next = 1;
  int depth = 0;
  int deepest = 0;
  long handed_over = 0;
  socket_->OnSendData = [&](TObject*, int n) {
    // depth counts how many OnSendData calls are active at once; deepest stays 1 only if a send
    // from inside the handler never calls the handler again before it returns.
    deepest = std::max(deepest, ++depth);
    handed_over += n;
    if (next < kRecords) socket_->SendText(record(next++));
    --depth;
  };
  // Record 0 starts the chain, and each handler call sends the next record, up to record 199999.
  socket_->SendText(record(0));
  // 200000 records of 1000 bytes make 200000000 bytes.
  const long total = static_cast<long>(kRecords * kRecordSize);
  ASSERT_TRUE(WaitFor([&] { return handed_over == total; }, 60000)) << handed_over;
  EXPECT_EQ(deepest, 1);
  socket_->Close();
  const std::string collected = peer.Collected();
  ASSERT_EQ(collected.size(), static_cast<size_t>(total));
  for (int n = 0; n < kRecords; ++n)
    ASSERT_EQ(collected.compare(n * kRecordSize, kRecordSize, record(n)), 0) << "record " << n;
}

TEST_F(SocketSession, EverySendBetweenTwoLoopRunsGetsItsOwnDataSent) {
  TestPeer peer(TestPeer::kCollect);
  Open(peer.Port());
  ASSERT_TRUE(WaitFor([&] { return data_sent_ == 1; }));
  const struct {
    int sends;
    size_t size;
  } cases[] = {{1, 10}, {2, 10}, {5, 60}, {3, 4000}};
  std::string expected;
  for (const auto& c : cases) {
    data_sent_ = 0;
    for (int i = 0; i < c.sends; ++i) {
      const std::string piece(c.size, static_cast<char>('a' + i));
      expected += piece;
      socket_->SendText(piece);
    }
    // None fires during the sends themselves.
    EXPECT_EQ(data_sent_, 0);
    ASSERT_TRUE(WaitFor([&] { return data_sent_ >= c.sends; })) << c.sends << " sends of " << c.size;
    socket_test::PumpFor(100);
    // Pumping longer shows no extra notice for the case.
    EXPECT_EQ(data_sent_, c.sends) << c.sends << " sends of " << c.size;
  }
  socket_->Close();
  EXPECT_TRUE(peer.Collected() == expected);
}

TEST_F(SocketSession, LinesPacedByDataSentAllArrive) {
  // As a mail client sends a message: the next line goes when the last is out.
  TestPeer peer(TestPeer::kCollect);
  constexpr int kLines = 2000;
  std::string expected;
  int lines = 0;
  socket_->OnDataSent = [&](TObject*, uint16_t e) {
    EXPECT_EQ(e, 0);
    ++data_sent_;
    if (lines == kLines) return;
    const std::string line = "line " + std::to_string(lines++) + "\r\n";
    expected += line;
    socket_->SendText(line);
  };
  Open(peer.Port());
  ASSERT_TRUE(WaitFor([&] { return data_sent_ == kLines + 1; }, 20000)) << data_sent_;
  socket_test::PumpFor(50);
  EXPECT_EQ(data_sent_, kLines + 1);  // the first after the connect, then one per line
  socket_->Close();
  EXPECT_TRUE(peer.Collected() == expected);
}

TEST_F(SocketSession, DrainAndPeerCloseWaitsPumpUntilTheyAreDone) {
  TestPeer peer(TestPeer::kEcho);
  CollectData();
  Open(peer.Port());
  ASSERT_TRUE(WaitFor([&] { return socket_->State() == wsConnected; }));
  long handed_over = 0;
  socket_->OnSendData = [&](TObject*, int n) { handed_over += n; };
  // More than the kernel buffers hold while nobody reads the echo.
  const std::string data(32 << 20, 'w');
  socket_->Send(data.data(), static_cast<int>(data.size()));
  // Blocks until the whole queue has gone to Winsock. The echo must keep being read by CollectData
  // meanwhile, or the peer would stop reading and the drain could not finish.
  socket_->DrainSendQueue();
  EXPECT_EQ(handed_over, static_cast<long>(data.size()));

  socket_->ShutdownHandle(winsock::kSdSend);  // the echo peer closes after the last byte
  // Returns once the peer's close is handled; by then every echoed byte has been read and the
  // state is closed.
  socket_->AwaitPeerClose();
  EXPECT_EQ(received_.size(), data.size());
  EXPECT_EQ(socket_->State(), wsClosed);
}

TEST_F(SocketSession, RefusedConnectionReportsTheConnectErrorThenCloses) {
  Open(socket_test::ClosedPort());
  ASSERT_TRUE(WaitFor([&] { return closed_; }));
  EXPECT_EQ(socket_->State(), wsClosed);
  // A refused connect still passes through connected, with 10061 in the connected event, before
  // closing with 0.
  EXPECT_EQ(log_, (std::vector<std::string>{"state closed>opened", "state opened>connecting",
                                            "state connecting>connected", "connected 10061",
                                            "state connected>closed", "closed 0"}));
}

TEST_F(SocketSession, ConnectingAgainFromOnSessionClosedWorksWhicheverSideClosed) {
  const std::vector<std::string> second_session = {"state closed>opened", "state opened>connecting",
                                                   "state connecting>connected", "connected 0"};
  const struct {
    const char* name;
    TestPeer::Mode first_peer;  // kReset stands for no peer: the connect is refused
    bool program_closes;
    std::vector<std::string> first_session;
  } cases[] = {
      {"refused connect", TestPeer::kReset, false,
       {"state closed>opened", "state opened>connecting", "state connecting>connected", "connected 10061",
        "state connected>closed", "closed 0"}},
      {"program closes", TestPeer::kEcho, true,
       {"state closed>opened", "state opened>connecting", "state connecting>connected", "connected 0",
        "state connected>closed", "closed 0"}},
      // The old session's change to closed is not told after the new one began.
      {"peer closes", TestPeer::kSendAndClose, false,
       {"state closed>opened", "state opened>connecting", "state connecting>connected", "connected 0",
        "closed 0"}},
  };
  for (const auto& c : cases) {
    TestPeer first(c.first_peer);
    TestPeer second(TestPeer::kEcho);
    log_.clear();
    received_.clear();
    CollectData();
    bool reconnected = false;
    // The first OnSessionClosed opens the second session from inside the handler; later closes are
    // only logged.
    socket_->OnSessionClosed = [&](TObject*, uint16_t e) {
      Log("closed", e);
      if (reconnected) return;
      reconnected = true;
      Open(second.Port());
    };
    // The refused case uses ClosedPort, where nothing listens, instead of the first peer.
    Open(c.first_peer == TestPeer::kReset ? socket_test::ClosedPort() : first.Port());
    if (c.program_closes) {
      ASSERT_TRUE(WaitFor([&] { return socket_->State() == wsConnected; }));
      socket_->Close();
    }
    ASSERT_TRUE(WaitFor([&] { return reconnected && socket_->State() == wsConnected; })) << c.name;
    socket_->SendText("again");
    ASSERT_TRUE(WaitFor([&] { return received_ == "again"; })) << c.name;
    // Lets late events arrive, so a stray one would show in the log.
    socket_test::PumpFor(20);
    std::vector<std::string> expected = c.first_session;
    expected.insert(expected.end(), second_session.begin(), second_session.end());
    // Drops the OnDataSent entries, so only state, connect and close events are compared.
    std::erase(log_, "sent 0");
    EXPECT_EQ(log_, expected) << c.name;
    EXPECT_EQ(socket_->State(), wsConnected) << c.name;
    // Cleared so the closing Close does not start yet another connection.
    socket_->OnSessionClosed = nullptr;
    socket_->Close();
  }
}

TEST_F(SocketSession, PeerResetGivesTheCloseEventWith10054) {
  TestPeer peer(TestPeer::kReset);
  Open(peer.Port());
  ASSERT_TRUE(WaitFor([&] { return closed_; }));
  // When the peer resets, the closed event comes before the change to closed, the reverse of a
  // close the program makes.
  EXPECT_EQ(log_.back(), "state connected>closed");
  EXPECT_EQ(log_[log_.size() - 2], "closed 10054");
}

// A server that answers (a refusal, say) and resets while the client still
// sends: the send meets the reset first, and the answer must not be lost.
TEST_F(SocketSession, WhatCameBeforeAResetIsDeliveredAlsoWhenASendMeetsTheReset) {
  const std::string answer = "552 too big\r\n";
  TestPeer peer(TestPeer::kSendAndResetOnCue, answer);
  CollectData();
  std::string at_close = "(no close)";
  socket_->OnSessionClosed = [&](TObject*, uint16_t e) {
    Log("closed", e);
    at_close = received_;
    closed_ = true;
  };
  Open(peer.Port());
  ASSERT_TRUE(WaitFor([&] { return socket_->State() == wsConnected; }));
  peer.Cue();
  peer.Collected();  // waits, without the message loop, until the peer has reset
  // This send meets the reset; the answer already received must reach OnDataAvailable before the
  // close event, and 10054 is reported once.
  socket_->SendText("more of the message\r\n");
  ASSERT_TRUE(WaitFor([&] { return closed_; }));
  EXPECT_EQ(at_close, answer);
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "closed 10054"), 1) << testing::PrintToString(log_);
}

TEST_F(SocketSession, OrderlyCloseComesAfterTheLastData) {
  const std::string payload(100000, 'q');
  // The peer sends 100000 bytes in one piece and closes; the close event must find all of it
  // already read.
  TestPeer peer(TestPeer::kSendAndClose, payload);
  CollectData();
  bool had_all_data_at_close = false;
  socket_->OnSessionClosed = [&](TObject*, uint16_t e) {
    Log("closed", e);
    had_all_data_at_close = received_ == payload;
    closed_ = true;
  };
  Open(peer.Port());
  ASSERT_TRUE(WaitFor([&] { return closed_; }));
  EXPECT_TRUE(had_all_data_at_close);
  EXPECT_EQ(log_[log_.size() - 2], "closed 0");
  EXPECT_EQ(log_.back(), "state connected>closed");
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "closed 0"), 1);
}

TEST_F(SocketSession, HandlerThatDoesNotReadGetsNoSecondNoticeUntilItDoes) {
  TestPeer peer(TestPeer::kEcho);
  int notices = 0;
  // Counts notices but never reads, so the 10 echoed bytes stay pending.
  socket_->OnDataAvailable = [&](TObject*, uint16_t) { ++notices; };
  Open(peer.Port());
  ASSERT_TRUE(WaitFor([&] { return data_sent_ == 1; }));
  socket_->SendText("0123456789");
  ASSERT_TRUE(WaitFor([&] { return notices == 1; }));
  socket_test::PumpFor(200);
  // No second notice arrives while nothing is read, though the data waits.
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(socket_->RcvdCount(), 10);

  char buffer[4];
  // Reading part of the data brings a new notice for the rest.
  EXPECT_EQ(socket_->Receive(buffer, 4), 4);
  ASSERT_TRUE(WaitFor([&] { return notices == 2; }));
  EXPECT_EQ(socket_->ReceiveText(), "456789");
}

TEST_F(SocketSession, SendWhileNotConnectedFailsWith10057) {
  try {
    // With no OnError set, the failure raises an ESocketException naming the function, and
    // LastError keeps the code.
    socket_->SendText("x");
    FAIL() << "nothing raised";
  } catch (const ESocketException& e) {
    EXPECT_EQ(e.Message(), "Error 10057 in function Send\r\nSocket is not connected");
  }
  EXPECT_EQ(socket_->LastError(), 10057);
  int errors = 0;
  socket_->OnError = [&](TObject*) { ++errors; };
  // With OnError set, the same failure returns -1 and calls the handler once.
  EXPECT_EQ(socket_->SendText("x"), -1);
  EXPECT_EQ(errors, 1);
}

TEST_F(SocketSession, SettingsChangeOnlyWhileClosedAndEachCloseRestoresTheDefaults) {
  TestPeer peer(TestPeer::kEcho);
  Open(peer.Port());
  ASSERT_TRUE(WaitFor([&] { return socket_->State() == wsConnected; }));
  const struct {
    std::function<void()> set;
    const char* message;
  } cases[] = {
      {[&] { socket_->SetAddr("10.0.0.1"); }, "Cannot change Addr if not closed"},
      {[&] { socket_->SetPort("26"); }, "Cannot change Port if not closed"},
      {[&] { socket_->SetProto("udp"); }, "Cannot change Proto if not closed"},
      {[&] { socket_->SetLocalAddr("127.0.0.1"); }, "Cannot change LocalAddr if not closed"},
      {[&] { socket_->SetLocalPort("1234"); }, "Cannot change LocalPort if not closed"},
  };
  for (const auto& c : cases) {
    try {
      c.set();
      ADD_FAILURE() << "nothing raised for " << c.message;
    } catch (const ESocketException& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  EXPECT_EQ(socket_->Addr(), "127.0.0.1");
  socket_->SetAddr("127.0.0.1");  // the text it holds: no complaint
  // Close restores LocalPort to 0 and Proto to tcp and leaves no port, so Connect raises.
  socket_->Close();
  EXPECT_EQ(socket_->LocalPort(), "0");
  EXPECT_EQ(socket_->Proto(), "tcp");
  try {
    socket_->Connect();
    ADD_FAILURE() << "nothing raised";
  } catch (const ESocketException& e) {
    EXPECT_EQ(e.Message(), "Connect: No Port Specified");
  }
}

TEST_F(SocketSession, UnresolvableAddressIsReportedByConnect) {
  // Every name fails to resolve, so Connect raises with 11001 in its message and the state stays
  // closed.
  winsock::SetHostResolver([](const std::string&, std::vector<uint32_t>&) { return winsock::WSAHOST_NOT_FOUND; });
  socket_->SetAddr("nowhere.example");
  socket_->SetPort("25");
  try {
    socket_->Connect();
    ADD_FAILURE() << "nothing raised";
  } catch (const ESocketException& e) {
    EXPECT_EQ(e.Message(),
              "connect: WSocketResolveHost: Cannot convert host address 'nowhere.example', Error #11001");
  }
  winsock::SetHostResolver(nullptr);
  EXPECT_EQ(socket_->State(), wsClosed);
}

TEST_F(SocketSession, DatagramSocketIsConnectedWithoutAHandshake) {
  // A raw UDP socket bound to a system-chosen loopback port stands as the receiver; getsockname
  // gives its port.
  winsock::TSocket receiver = winsock::socket(winsock::kAfInet, winsock::kSockDgram, winsock::kIpProtoUdp);
  winsock::TSockAddrIn local;
  local.sin_addr = winsock::inet_addr("127.0.0.1");
  ASSERT_EQ(winsock::bind(receiver, local), 0);
  winsock::getsockname(receiver, local);

  // The protocol is given by number here rather than by name.
  socket_->SetProto("17");
  socket_->SetAddr("127.0.0.1");
  socket_->SetPort(std::to_string(winsock::ToHost16(local.sin_port)));
  socket_->Connect();
  EXPECT_EQ(socket_->State(), wsConnected);
  // No connecting state: opened goes straight to connected, and the connected event fires before
  // Connect returns.
  EXPECT_EQ(log_, (std::vector<std::string>{"state closed>opened", "state opened>connected", "connected 0"}));
  EXPECT_EQ(socket_->SendText("datagram"), 8);
  char buffer[32];
  // A blocking recv on the raw receiver gets the whole datagram.
  EXPECT_EQ(winsock::recv(receiver, buffer, sizeof buffer, 0), 8);
  EXPECT_EQ(std::string(buffer, 8), "datagram");
  winsock::closesocket(receiver);
}

}  // namespace
