// MD5 throughput against coreutils' md5sum on the same bytes, in one run.
// Usage: md5_bench [MiB]   (default 256)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/core/files.h"
#include "codecs/md5.h"
#include "bench/support/stopwatch.h"

int main(int argc, char** argv) {
  const size_t mib = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 256;
  std::string bytes(mib << 20, '\0');
  uint32_t x = 12345;
  for (char& c : bytes) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);

  char path[] = "/tmp/md5-bench-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return 1;
  close(fd);
  WriteFileBytes(path, bytes);
  // Warm the page cache so md5sum reads from memory like we do.
  std::system((std::string("cat ") + path + " > /dev/null").c_str());

  double ours = 1e9;
  double theirs = 1e9;
  bool peer_ok = true;
  for (int round = 0; round < 3; ++round) {
    ours = std::min(ours, bench::SecondsOf([&] {
      MD5Context c;
      MD5Init(c);
      MD5UpdateLong(c, bytes.data(), bytes.size());
      MD5Digest d;
      MD5Final(d, c);
    }));
    theirs = std::min(theirs, bench::SecondsOf([&] {
      peer_ok = peer_ok && std::system((std::string("md5sum ") + path + " > /dev/null").c_str()) == 0;
    }));
  }
  if (!peer_ok) return 1;
  unlink(path);
  std::printf("MD5 over %zu MiB: ours %.1f MiB/s, md5sum %.1f MiB/s, throughput ratio %.2f (target >= 0.9)\n",
              mib, mib / ours, mib / theirs, theirs / ours);
  return 0;
}
