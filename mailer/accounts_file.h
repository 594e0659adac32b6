#pragma once

// The mail sender's accounts: kto.dat in the program folder, one scrambled
// line per account, each the seven fields of an account joined by "~".

#include <string>
#include <vector>

#include "platform/core/exceptions.h"

struct TAccount {
  std::string name;
  std::string host;
  std::string user;
  std::string password;
  std::string port;
  std::string address;
  std::string login;  // "yes" selects AUTH LOGIN

  bool operator==(const TAccount&) const = default;
};

// A record that kto.dat cannot hold.
class EAccountError : public Exception {
 public:
  using Exception::Exception;
};

// The scrambling key: MAILORIX_ACCOUNTS_KEY when set, else the key the
// files of the Windows program were written with.
std::string AccountsKey();
std::string AccountsFilePath();  // the program folder + "kto.dat"

// The fields in order; a field without a "~" after it takes the rest, and
// the ones after it stay empty.
TAccount ParseAccount(const std::string& record);
std::string AccountRecord(const TAccount& account);

// A scrambled line (without its line end) and back. Scrambling refuses, with
// EAccountError, a field holding "~" and a record whose scrambled bytes
// would hold a line end or the end-of-file byte.
std::string ScrambleAccount(const TAccount& account);
TAccount UnscrambleAccount(const std::string& line);

// The scrambled lines of kto.dat as read, in file order; none when there is
// no file. Read failures raise EInOutError.
std::vector<std::string> ReadAccountLines();
// kto.dat anew with these lines, or one line added to its end; the file is
// readable by its owner only. Failures raise EInOutError.
void WriteAccountLines(const std::vector<std::string>& lines);
void AppendAccountLine(const std::string& line);
