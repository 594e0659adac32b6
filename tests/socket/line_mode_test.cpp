/*
 * Tests a socket's line mode against local test peers that send scripted bytes. The fixture turns
 * line mode on, logs every delivered piece and then a "<closed>" marker, and each test compares
 * that log with the lines it expects. The cases cover a line end split over two arrivals, closing
 * or throwing inside a handler, pumping inside a handler, no handler at all, a line over the
 * limit, switching line mode off, line editing, and a large volume. Deliveries run only while
 * WaitFor or PumpFor drives the message loop on this thread, so each check follows a wait.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "socket/sync_wsocket.h"
#include "tests/socket/pump.h"
#include "tests/socket/test_peer.h"

using socket_test::TestPeer;
using socket_test::WaitFor;

namespace {

// A line-mode socket that writes each delivery and the close into a log.
class LineMode : public ::testing::Test {
 protected:
  // The handlers go in before any Connect, so the first delivery is logged too. Tests that need
  // another data handler replace it before calling Open.
  void SetUp() override {
    socket_.SetLineMode(true);
    socket_.OnDataAvailable = [this](TObject*, uint16_t) { lines_.push_back(socket_.ReceiveText()); };
    socket_.OnSessionClosed = [this](TObject*, uint16_t) {
      lines_.push_back("<closed>");
      closed_ = true;
    };
  }

  // Only starts the connection. The connect and every delivery happen later, inside a pumping
  // wait.
  void Open(const TestPeer& peer) {
    socket_.SetAddr("127.0.0.1");
    socket_.SetPort(peer.PortText());
    socket_.Connect();
  }

  // Suits peers that close by themselves. With an echo peer the close never comes and the wait
  // runs to its bound.
  void RunUntilClosed(const TestPeer& peer) {
    Open(peer);
    ASSERT_TRUE(WaitFor([&] { return closed_; }));
  }

  TWSocket socket_;
  std::vector<std::string> lines_;
  bool closed_ = false;
};

// In the second case the CR at the end of "HELO\r" is held until the LF arrives with the next
// piece, which then gives three lines. In the third case the line end is "\n", so "a\r\n" ends at
// its LF and keeps its CR.
TEST_F(LineMode, LinesAreDeliveredOneByOneAcrossArrivals) {
  const struct {
    std::vector<std::string> pieces;
    std::string line_end;
    std::vector<std::string> lines;
  } cases[] = {
      {{"QUIT\r\n220", "\r\n"}, "\r\n", {"QUIT\r\n", "220\r\n", "<closed>"}},
      {{"HELO\r", "\nNEXT\r\nLAST\r\n"}, "\r\n", {"HELO\r\n", "NEXT\r\n", "LAST\r\n", "<closed>"}},
      {{"a\r\nb\n"}, "\n", {"a\r\n", "b\n", "<closed>"}},
      {{"QUIT"}, "\r\n", {"QUIT", "<closed>"}},  // the rest goes as a last line
  };
  // The fixture's socket is reused for every case, so the log and the flag are reset each time.
  // The peer closed the previous session before the loop came round.
  for (const auto& c : cases) {
    // Each piece goes once the last one has been received: a line end split
    // over two pieces is always split over two arrivals.
    TestPeer peer(TestPeer::kSendOnCue, c.pieces);
    lines_.clear();
    closed_ = false;
    socket_.SetLineEnd(c.line_end);
    Open(peer);
    // For n pieces there are n-1 cues. Each one waits until ReadCount grows, which shows the
    // previous piece was read, and then sends "+", which the kSendOnCue peer takes as its cue for
    // the next piece.
    for (size_t i = 1; i < c.pieces.size(); ++i) {
      const int before = socket_.ReadCount();
      ASSERT_TRUE(WaitFor([&] { return socket_.ReadCount() > before; })) << c.pieces[0];
      socket_.SendText("+");
    }
    ASSERT_TRUE(WaitFor([&] { return closed_; })) << c.pieces[0];
    EXPECT_EQ(lines_, c.lines) << c.pieces[0];
  }
}

// Lines already held when the first handler closes are still handed out one at a time. The
// unterminated "rest" comes last, before the close.
TEST_F(LineMode, ClosingInsideALineHandlerStillDeliversLineByLine) {
  const struct {
    const char* how;
    std::function<void(TWSocket&)> close;
  } cases[] = {
      {"Close", [](TWSocket& s) { s.Close(); }},
      {"PostClose", [](TWSocket& s) { s.PostClose(); }},
  };
  for (const auto& c : cases) {
    TestPeer peer(TestPeer::kSendAndClose, "one\r\ntwo\r\nthree\r\nrest");
    lines_.clear();
    closed_ = false;
    socket_.OnDataAvailable = [&](TObject*, uint16_t) {
      lines_.push_back(socket_.ReceiveText());
      // Only the first delivery closes, so Close or PostClose runs once per case.
      if (lines_.size() == 1) c.close(socket_);
    };
    RunUntilClosed(peer);
    EXPECT_EQ(lines_, (std::vector<std::string>{"one\r\n", "two\r\n", "three\r\n", "rest", "<closed>"})) << c.how;
  }
}

// The bad line aborts the first session. The second part checks that nothing held from it, such as
// "never\r\n", reaches the next session on the same socket.
TEST_F(LineMode, AfterAHandlerRaisedTheNextSessionStillGetsItsLines) {
  std::string raised;
  socket_.OnBgException = [&](TObject*, const Exception& e, bool&) { raised = e.Message(); };
  socket_.OnDataAvailable = [&](TObject*, uint16_t) {
    const std::string line = socket_.ReceiveText();
    if (line == "bad\r\n") throw Exception("handler failed");
    lines_.push_back(line);
  };
  {
    TestPeer peer(TestPeer::kSendAndClose, "bad\r\nnever\r\n");
    RunUntilClosed(peer);  // the exception aborts the socket
  }
  EXPECT_EQ(raised, "handler failed");
  lines_.clear();
  TestPeer echo(TestPeer::kEcho);
  // Both lines go in one send and may come back in one arrival. Line mode must still split them
  // into two deliveries.
  socket_.OnSessionConnected = [&](TObject*, uint16_t) { socket_.SendText("one\r\ntwo\r\n"); };
  Open(echo);
  // The echo peer never closes, so the wait is on the line count and not on the close.
  ASSERT_TRUE(WaitFor([&] { return lines_.size() == 2; }));  // while the session is open
  EXPECT_EQ(lines_, (std::vector<std::string>{"one\r\n", "two\r\n"}));
}

// The first handler pumps before it reads. Deliveries for the later arrivals must not run inside
// it, or they would take "one\r\n" first.
TEST_F(LineMode, AHandlerThatPumpsBeforeReadingGetsItsOwnLine) {
  TestPeer peer(TestPeer::kEcho);
  socket_.OnDataAvailable = [&](TObject*, uint16_t) {
    if (lines_.empty()) {
      // Lines arrive while this handler waits; they are handed out after it.
      for (const char* more : {"two\r\n", "three\r\n"}) {
        socket_.SendText(more);
        socket_test::PumpFor(60);
      }
    }
    lines_.push_back(socket_.ReceiveText());
  };
  socket_.OnSessionConnected = [&](TObject*, uint16_t) { socket_.SendText("one\r\n"); };
  Open(peer);
  ASSERT_TRUE(WaitFor([&] { return lines_.size() >= 3; }));
  // Gives any extra or repeated delivery time to show up before the log is compared.
  socket_test::PumpFor(50);
  EXPECT_EQ(lines_, (std::vector<std::string>{"one\r\n", "two\r\n", "three\r\n"}));
}

TEST_F(LineMode, WithoutAHandlerTheBytesAreDroppedAndTheCloseStillComes) {
  TestPeer peer(TestPeer::kSendAndClose, "QUIT");
  socket_.OnDataAvailable = nullptr;
  RunUntilClosed(peer);
  EXPECT_EQ(lines_, std::vector<std::string>{"<closed>"});
}

// 70000 bytes arrive with no line end. The limit is reported once, with a held length above 65536,
// and clear stays true, so those bytes are dropped. If the report came with 65540 held, the other
// 4460 would be delivered before "<closed>", and the sum check below would give 70000.
TEST_F(LineMode, TooMuchWithoutALineEndIsReportedAndDropped) {
  TestPeer peer(TestPeer::kSendAndClose, std::string(70000, 'x'));
  std::vector<int> exceeded;
  socket_.OnLineLimitExceeded = [&](TObject*, int length, bool& clear) {
    EXPECT_TRUE(clear);
    exceeded.push_back(length);
  };
  RunUntilClosed(peer);
  ASSERT_EQ(exceeded.size(), 1u);
  EXPECT_GT(exceeded[0], 65536);
  // What came after the drop is collected afresh and goes as the last line.
  size_t delivered = 0;
  for (size_t i = 0; i + 1 < lines_.size(); ++i) delivered += lines_[i].size();
  EXPECT_EQ(exceeded[0] + delivered, 70000u);
  EXPECT_EQ(lines_.back(), "<closed>");
}

// The first delivery is "LINE\r\n". Switching line mode off inside it makes the 100 'y' bytes
// arrive as plain data without a line end. The LineMode check switches it off only once.
TEST_F(LineMode, SwitchingLineModeOffHandsTheRestOverAsData) {
  TestPeer peer(TestPeer::kEcho);
  socket_.OnDataAvailable = [&](TObject*, uint16_t) {
    lines_.push_back(socket_.ReceiveText());
    if (socket_.LineMode()) socket_.SetLineMode(false);
  };
  socket_.OnSessionConnected = [&](TObject*, uint16_t) { socket_.SendText("LINE\r\n" + std::string(100, 'y')); };
  Open(peer);
  ASSERT_TRUE(WaitFor([&] { return lines_.size() == 2; }));
  EXPECT_EQ(lines_[0], "LINE\r\n");
  EXPECT_EQ(lines_[1], std::string(100, 'y'));
}

// The backspace removes the b before it, so "ab\bc" becomes "ac". The tab stands at column 3 and
// is padded to column 8, which gives five spaces before X.
TEST_F(LineMode, LineEditingAppliesBackspaceAndTab) {
  // The tab counts from the first byte held, here the start of the second arrival.
  // The second piece goes only once the first has arrived, so they never merge.
  TestPeer peer(TestPeer::kSendOnCue, std::vector<std::string>{"ab\bc\r\n", "abc\tX\r\n"});
  socket_.SetLineEdit(true);
  Open(peer);
  ASSERT_TRUE(WaitFor([&] { return !lines_.empty(); }));
  socket_.SendText("+");
  ASSERT_TRUE(WaitFor([&] { return closed_; }));
  EXPECT_EQ(lines_, (std::vector<std::string>{"ac\r\n", "abc     X\r\n", "<closed>"}));
}

// Each line is padded to 62 bytes and gets CRLF, which makes 64 bytes. 65536 lines give 4194304
// bytes in all.
TEST_F(LineMode, FourMegabytesOfLinesArriveLineByLine) {
  std::string data;
  for (int i = 0; i < 65536; ++i) {
    std::string line = "line " + std::to_string(i) + " ";
    line.resize(62, '.');
    data += line + "\r\n";
  }
  TestPeer peer(TestPeer::kSendAndClose, data);
  size_t count = 0;
  bool all_right = true;
  socket_.OnDataAvailable = [&](TObject*, uint16_t) {
    char line[128];
    const int n = socket_.Receive(line, sizeof line);
    // Every Receive must return exactly one 64-byte line, equal to the slice of the sent data at
    // count*64.
    all_right = all_right && n == 64 && std::string(line, 64) == data.substr(count * 64, 64);
    ++count;
  };
  RunUntilClosed(peer);
  EXPECT_EQ(count, 65536u);
  EXPECT_TRUE(all_right);
}

// RunAndWait pumps until OnSessionConnected sets the flag and returns 0 when it is done.
TEST(SyncWait, WaitForFlagPumpsUntilTheFlagIsSet) {
  TestPeer peer(TestPeer::kEcho);
  TWSocket socket;
  bool connected = false;
  socket.OnSessionConnected = [&](TObject*, uint16_t) { connected = true; };
  socket.SetAddr("127.0.0.1");
  socket.SetPort(peer.PortText());
  EXPECT_EQ(socket.RunAndWait([&] { socket.Connect(); }, connected), 0);
  EXPECT_EQ(socket.State(), wsConnected);
}

}  // namespace
