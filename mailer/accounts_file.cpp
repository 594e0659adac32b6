/*
 * Reads and writes the accounts file, one scrambled line per account. ScrambleAccount joins the
 * seven fields with "~" (AccountRecord), converts the text with EncodeFileText and shifts it with
 * the key cipher; UnscrambleAccount reverses those steps in the opposite order. ReadAccountLines
 * cuts the file at the end-of-file byte and splits it on CR, LF or CR LF. The writers add CR LF to
 * each line and go through WriteOwnerOnly, which either truncates or appends and leaves the file
 * at mode 0600.
 */
#include "mailer/accounts_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iterator>

#include "mailer/cipher.h"
#include "platform/core/app_path.h"
#include "platform/core/files.h"
#include "platform/core/text_encoding.h"

namespace {

constexpr char kDefaultKey[] = "5271kwepa3mx8qozt604219bn5563dlvyse";
constexpr char kFieldSeparator = '~';
constexpr char kEndOfFile = 26;

// Built once, on first use. BuildCipherTable also fills the shared Alphabet, so every encode or
// decode has to go through this table; otherwise RequireReady throws.
const TCipherTable& Table() {
  static const TCipherTable table = [] {
    TCipherTable t;
    BuildCipherTable(t);
    return t;
  }();
  return table;
}

// The 0600 passed to open applies only to a newly created file, hence the fchmod that follows.
// write may store fewer bytes than asked, so the loop resumes at done and retries after EINTR. An
// error from close is also raised, since a write failure can first show there.
void WriteOwnerOnly(const std::string& path, const std::string& bytes, int mode_flags) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | mode_flags, 0600);
  if (fd < 0) throw EInOutError("Cannot open file \"" + path + "\": " + SystemErrorText(errno), errno);
  // An older file may have been readable by others: it holds passwords.
  if (::fchmod(fd, 0600) != 0) {
    const int error = errno;
    ::close(fd);
    throw EInOutError("Cannot protect file \"" + path + "\": " + SystemErrorText(error), error);
  }
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      throw EInOutError("Cannot write file \"" + path + "\": " + SystemErrorText(error), error);
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) throw EInOutError("Cannot write file \"" + path + "\": " + SystemErrorText(errno), errno);
}

}  // namespace

std::string AccountsKey() {
  const char* key = std::getenv("MAILORIX_ACCOUNTS_KEY");
  // An empty variable counts as unset, because an empty key would be refused by RequireReady.
  return key && *key ? key : kDefaultKey;
}

std::string AccountsFilePath() { return AppPath() + "kto.dat"; }

TAccount ParseAccount(const std::string& record) {
  TAccount account;
  std::string* fields[] = {&account.name, &account.host,    &account.user, &account.password,
                           &account.port, &account.address, &account.login};
  size_t start = 0;
  for (size_t i = 0; i < std::size(fields); ++i) {
    // The last field searches for no separator, so it keeps the whole rest, "~" included. For
    // example, "a~b" gives name "a" and host "b", and the five later fields stay empty.
    const size_t end = i + 1 < std::size(fields) ? record.find(kFieldSeparator, start) : std::string::npos;
    *fields[i] = record.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return account;
}

std::string AccountRecord(const TAccount& account) {
  const std::string* fields[] = {&account.name, &account.host,    &account.user, &account.password,
                                 &account.port, &account.address, &account.login};
  std::string record;
  for (size_t i = 0; i < std::size(fields); ++i) {
    // A "~" would shift every later field when the record is read back.
    if (fields[i]->find(kFieldSeparator) != std::string::npos)
      throw EAccountError("An account field must not contain the character \"~\".");
    // Separators go only between fields: seven fields give six "~".
    if (i > 0) record += kFieldSeparator;
    record += *fields[i];
  }
  return record;
}

std::string ScrambleAccount(const TAccount& account) {
  std::string line = EncodeFileText(AccountRecord(account));
  EncodeWithKey(Table(), AccountsKey(), line);
  // Checked after scrambling, because any plain byte can shift into CR, LF or the end-of-file
  // byte, which ReadAccountLines would take as a break or as the end.
  if (line.find_first_of(std::string("\r\n") + kEndOfFile) != std::string::npos)
    throw EAccountError("This account cannot be stored: one of its characters does not fit the accounts file. "
                        "Please use other characters.");
  return line;
}

TAccount UnscrambleAccount(const std::string& line) {
  std::string record = line;
  DecodeWithKey(Table(), AccountsKey(), record);
  return ParseAccount(DecodeFileText(record));
}

std::vector<std::string> ReadAccountLines() {
  std::vector<std::string> lines;
  const std::string path = AccountsFilePath();
  if (!FileExists(path)) return lines;
  std::string bytes = ReadFileBytes(path);
  // When there is no end-of-file byte, find returns npos and the whole content is kept.
  bytes = bytes.substr(0, bytes.find(kEndOfFile));
  std::string line;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c != '\r' && c != '\n') {
      line += c;
      continue;
    }
    // CR LF counts as one break. A lone CR or LF also ends a line, and two breaks in a row keep an
    // empty line.
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    lines.push_back(std::move(line));
    line.clear();
  }
  // A last line without a line end is still kept, while a trailing break adds no empty entry.
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

void WriteAccountLines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  WriteOwnerOnly(AccountsFilePath(), bytes, O_TRUNC);
}

void AppendAccountLine(const std::string& line) { WriteOwnerOnly(AccountsFilePath(), line + "\r\n", O_APPEND); }
