// Writes a mail sender accounts file with one account:
//   desktop_account <kto.dat> <name> <host> <port> <address>
// so the desktop test can pick an account in the real window.

#include <cstdio>
#include <exception>

#include "mailer/accounts_file.h"
#include "platform/core/files.h"

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s <kto.dat> <name> <host> <port> <address>\n", argv[0]);
    return 2;
  }
  try {
    WriteFileBytes(argv[1], ScrambleAccount({argv[2], argv[3], "", "", argv[4], argv[5], "no"}) + "\r\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
