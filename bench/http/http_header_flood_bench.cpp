// One GET against a server that sends a status line and then header lines
// without end (tests/peers/http_script_server.py, "/flood-header"): how long
// the request takes, how it ends, and how far it raises the process's peak
// memory. The reply header is bounded, so the request should end long before
// its time-out with the peak close to where it was.
// Usage: http_header_flood_bench [time-out in seconds]   (default 5)

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/support/peak_memory.h"
#include "bench/support/stopwatch.h"
#include "http/http_cli.h"
#include "platform/core/streams.h"
#include "tests/http/http_peers.h"

int main(int argc, char** argv) {
  const int timeout = argc > 1 ? std::atoi(argv[1]) : 5;
  http_test::ScriptServer server;
  if (!server.Started()) return std::fprintf(stderr, "the scripted HTTP server did not start\n"), 1;
  THttpCli cli;
  TMemoryStream document;
  cli.SetRcvdStream(&document);
  cli.SetTimeout(timeout);
  cli.SetURL(server.Url("/flood-header"));
  bench::ResetPeak();
  const long before = bench::StatusKilobytes("VmHWM");
  const double seconds = bench::SecondsOf([&] { cli.Get(); });
  const long after = bench::StatusKilobytes("VmHWM");
  std::printf("endless header lines, time-out %d s\n", timeout);
  std::printf("request ended after %.3f s: status %d, \"%s\", error %u\n", seconds, cli.StatusCode(),
              cli.ReasonPhrase().c_str(), static_cast<unsigned>(cli.ErrorCode()));
  std::printf("header lines kept: %d; document bytes: %lld\n", cli.RcvdHeader().Count(),
              static_cast<long long>(document.Size()));
  std::printf("peak memory: %ld KiB before, %ld KiB after (growth %ld KiB; the header's bound is 64 KiB)\n", before,
              after, after - before);
  return cli.ReasonPhrase() == "HTTP header too long" ? 0 : 1;
}
