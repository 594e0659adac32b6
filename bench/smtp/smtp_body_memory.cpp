// Peak memory of a large message body handed over line by line through
// OnGetData and sent to a sink server on 127.0.0.1: once as plain ASCII
// (7bit) and once with 8-bit text (quoted-printable).
// Target: the peak stays within 64 MB above the start for 200 MB.
// Usage: smtp_body_memory [megabytes]   (default 200)

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "bench/support/peak_memory.h"
#include "bench/support/stopwatch.h"
#include "platform/messages/pumped_wait.h"
#include "smtp/smtp_cli.h"

namespace {

// Answers every command with success and swallows the message; one session.
class SinkServer {
 public:
  // sin_port is left zero, so bind takes a free port, and getsockname reads it back into port_
  // before the serving thread starts.
  SinkServer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // The backlog is 1, and Serve accepts a single connection.
    listen(listener_, 1);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  // join waits until Serve returns, that is, after QUIT or once the connection closes.
  ~SinkServer() {
    thread_.join();
    close(listener_);
  }
  int Port() const { return port_; }
  long long MessageBytes() const { return message_bytes_; }

 private:
  // MSG_NOSIGNAL makes sending to a closed peer return an error instead of raising SIGPIPE.
  void Reply(int connection, const char* text) { send(connection, text, std::strlen(text), MSG_NOSIGNAL); }

  void Serve() {
    const int connection = accept(listener_, nullptr, nullptr);
    Reply(connection, "220 sink\r\n");
    std::string pending;
    bool in_data = false;
    char buffer[1 << 16];
    // The loop ends when recv returns 0 (peer closed) or an error.
    for (ssize_t n; (n = recv(connection, buffer, sizeof buffer, 0)) > 0;) {
      pending.append(buffer, static_cast<size_t>(n));
      if (in_data) {
        const size_t end = pending.find("\r\n.\r\n");
        if (end == std::string::npos) {
          // Keep only what could still begin the end mark.
          const size_t keep = std::min<size_t>(pending.size(), 4);
          message_bytes_ += static_cast<long long>(pending.size() - keep);
          pending.erase(0, pending.size() - keep);
          continue;
        }
        // end + 2 counts the message bytes up to and including the CRLF before the dot; the 5
        // bytes of the mark are dropped with them.
        message_bytes_ += static_cast<long long>(end + 2);
        pending.erase(0, end + 5);
        in_data = false;
        Reply(connection, "250 queued\r\n");
      }
      // Bytes left after the end mark may already hold the next command, such as QUIT, so commands
      // are parsed in the same pass. Parsing stops as soon as DATA switches to data mode.
      for (size_t end; !in_data && (end = pending.find("\r\n")) != std::string::npos;) {
        // Only the first four characters select the reply; "MAIL FROM:<...>" becomes "MAIL" and
        // gets "250 ok", as do all commands other than DATA and QUIT.
        const std::string command = pending.substr(0, 4);
        pending.erase(0, end + 2);
        if (command == "DATA") {
          in_data = true;
          Reply(connection, "354 go ahead\r\n");
        } else if (command == "QUIT") {
          Reply(connection, "221 bye\r\n");
          close(connection);
          return;
        } else {
          Reply(connection, "250 ok\r\n");
        }
      }
    }
    close(connection);
  }

  int listener_ = -1;
  int port_ = 0;
  // Written by the serving thread and read through MessageBytes after the client has finished.
  long long message_bytes_ = 0;
  std::thread thread_;
};

struct Result {
  bool sent = false;
  // Both values are megabytes above the resident size taken at the start of the send.
  long peak_mb = 0;
  long after_mb = 0;
  double seconds = 0;
  long long message_bytes = 0;
};

Result SendBody(long long body_bytes, const std::string& line) {
  SinkServer sink;
  TSmtpCli client;
  client.SetHost("127.0.0.1");
  client.SetPort(std::to_string(sink.Port()));
  client.SetSignOn("bench.test");
  client.SetFromName("anna@x.test");
  client.SetHdrFrom("anna@x.test");
  client.SetHdrTo("ben@y.test");
  client.SetHdrSubject("A large body");
  TStringList recipients({"ben@y.test"});
  client.SetRcptName(recipients);
  long long produced = 0;
  client.OnGetData = [&](TObject*, int, std::string& text, bool& more) {
    // The body ends on the first call after produced reaches body_bytes, and text is left
    // untouched on that call. Each line counts its size plus 2 for CRLF; a 79-character line adds
    // 81, so the last line can push produced slightly past body_bytes.
    more = produced < body_bytes;
    if (!more) return;
    text = line;
    produced += static_cast<long long>(line.size()) + 2;
  };
  Result result;
  bool finished = false;
  client.OnRequestDone = [&](TObject*, TSmtpRequest kind, uint16_t error) {
    if (error != 0) {
      // An error ends the wait with sent still false.
      std::fprintf(stderr, "request %d failed with %d: %s\n", kind, error, client.ErrorMessage().c_str());
      finished = true;
    } else if (kind == smtpOpen) {
      client.Mail();
    } else if (kind == smtpMail) {
      client.Quit();
    } else if (kind == smtpQuit) {
      result.sent = true;
      finished = true;
    }
  };
  // start_kb is read before bench::ResetPeak, and both the peak and the after value are measured
  // above it.
  const long start_kb = bench::StatusKilobytes("VmRSS");
  bench::ResetPeak();
  result.seconds = bench::SecondsOf([&] {
    client.Open();
    PumpedWait([&] { return finished; }, 600000);
  });
  // The integer division truncates; 65535 kB above the start prints as 63 MB.
  result.peak_mb = (bench::StatusKilobytes("VmHWM") - start_kb) / 1024;
  result.after_mb = (bench::StatusKilobytes("VmRSS") - start_kb) / 1024;
  result.message_bytes = sink.MessageBytes();
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  // Without an argument the body is 200 MB; atoll turns a non-number into 0.
  const long long megabytes = argc > 1 ? std::atoll(argv[1]) : 200;
  const struct {
    const char* name;
    std::string line;
  } cases[] = {
      {"ASCII (7bit)", "The quick brown fox jumps over the lazy dog; the lazy dog sleeps on in the sun."},
      {"8-bit (quoted-printable)", "Gr\xfc\xdf" "e aus K\xf6ln: der schnelle braune Fuchs springt \xfc" "ber den faulen Hund."},
  };
  std::printf("Body of %lld MB through OnGetData; target: peak at most 64 MB above the start\n", megabytes);
  bool ok = true;
  for (const auto& c : cases) {
    // The shift turns megabytes into bytes: 200 becomes 209715200.
    const Result r = SendBody(megabytes << 20, c.line);
    ok = ok && r.sent;
    std::printf("%-26s %s in %.1f s, %.0f MB on the wire: peak %ld MB above the start, %ld MB still resident after\n",
                c.name, r.sent ? "sent" : "FAILED", r.seconds, static_cast<double>(r.message_bytes) / (1 << 20),
                r.peak_mb, r.after_mb);
  }
  // The exit status reflects only whether every case was sent; the 64 MB target is only printed.
  return ok ? 0 : 1;
}
