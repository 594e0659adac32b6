#include <gtest/gtest.h>

#include <sys/stat.h>

#include "mailer/accounts_file.h"
#include "mailer/cipher.h"
#include "platform/core/app_path.h"
#include "platform/core/files.h"
#include "platform/core/text_encoding.h"
#include "tests/support/sample_texts.h"
#include "tests/support/temp_dir.h"

namespace {

class AccountsFile : public ::testing::Test {
 protected:
  void SetUp() override { SetAppPathOverride(dir.Folder()); }
  void TearDown() override { SetAppPathOverride(""); }
  unsigned Mode() const {
    struct stat st{};
    stat(dir.File("kto.dat").c_str(), &st);
    return st.st_mode & 0777;
  }
  testing_support::TempDir dir;
};

}  // namespace

void PrintTo(const TAccount& a, std::ostream* out) {
  *out << a.name << "|" << a.host << "|" << a.user << "|" << a.password << "|" << a.port << "|" << a.address << "|"
       << a.login;
}

TEST_F(AccountsFile, FileWrittenByTheRulesLoads) {
  // Scrambled by hand: each byte plus the key byte at its place, modulo 256.
  WriteFileBytes(dir.File("kto.dat"), ReadFileBytes(MOSAIKUM_TEST_DATA "/kto.dat"));
  const std::vector<std::string> lines = ReadAccountLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(UnscrambleAccount(lines[0]),
            (TAccount{"Home", "smtp.example.org", "anna", "s3cret", "25", "anna@example.org", "yes"}));
  EXPECT_EQ(UnscrambleAccount(lines[1]), (TAccount{"Work", "mail.example.com", "", "", "587", "ben@example.com", "no"}));
  // Windows-1252 text comes in as UTF-8; three fields leave the rest empty.
  EXPECT_EQ(UnscrambleAccount(lines[2]), (TAccount{"Köln", "h", "u", "", "", "", ""}));
}

TEST_F(AccountsFile, RecordsSplitAtTheirFirstSixSeparators) {
  const std::pair<std::string, TAccount> cases[] = {
      {"A~h~u~p~25~x~no", {"A", "h", "u", "p", "25", "x", "no"}},
      {"A~h~u", {"A", "h", "u", "", "", "", ""}},
      {"A", {"A", "", "", "", "", "", ""}},
      {"", {"", "", "", "", "", "", ""}},
      {"A~h~u~p~q~25~x~no", {"A", "h", "u", "p", "q", "25", "x~no"}},  // a typed "~" shifts the rest
      {"~~~~~~", {"", "", "", "", "", "", ""}},
  };
  for (const auto& [record, account] : cases) EXPECT_EQ(ParseAccount(record), account) << record;
}

TEST_F(AccountsFile, SavedAccountsReadBackAndStayPrivate) {
  EXPECT_TRUE(ReadAccountLines().empty());
  const TAccount a{"A", "h", "u", "p", "25", "x", "no"};
  const TAccount b{"Zürich €", "smtp.b.test", "ben", "pä ss", "587", "ben@b.test", "yes"};
  AppendAccountLine(ScrambleAccount(a));  // the first one creates the file
  EXPECT_EQ(Mode(), 0600u);
  AppendAccountLine(ScrambleAccount(b));
  std::vector<std::string> lines = ReadAccountLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(UnscrambleAccount(lines[0]), a);
  EXPECT_EQ(UnscrambleAccount(lines[1]), b);
  // The line is the record scrambled byte for byte, then CR LF.
  EXPECT_EQ(ReadFileBytes(dir.File("kto.dat")).substr(0, 17), lines[0] + "\r\n");
  EXPECT_EQ(lines[0].size(), std::string("A~h~u~p~25~x~no").size());

  // Editing writes the whole list anew; an older, readable file is closed to others.
  chmod(dir.File("kto.dat").c_str(), 0644);
  lines[0] = ScrambleAccount({"A2", "h2", "", "", "25", "y", "no"});
  WriteAccountLines(lines);
  EXPECT_EQ(Mode(), 0600u);
  const std::vector<std::string> again = ReadAccountLines();
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(UnscrambleAccount(again[0]).name, "A2");
  EXPECT_EQ(UnscrambleAccount(again[1]), b);
}

// Each text goes into a field of an account in kto.dat and comes back as it
// was: Windows-1252 only where its bytes cannot be taken for UTF-8.
TEST_F(AccountsFile, EveryTextComesBackFromTheFile) {
  const std::string& han = testing_support::kHan;
  const std::string umlauts = testing_support::Umlauts255();
  const struct {
    const char* what;
    std::string text;
    bool win1252;  // the record is stored in Windows-1252
  } cases[] = {
      {"ASCII", "s3cret", true},
      {"Windows-1252 only", "pr\xC3\xBC" "fen \xE2\x82\xAC", true},
      {"Windows-1252 that reads as UTF-8", "\xC3\x83\xC2\xA9", false},  // "Ã©"
      {"CJK", han + "\xE6\x96\x87", false},
      {"300 characters", std::string(300, 'p'), true},
      {"255 umlauts and a CJK character", umlauts + han, false},
  };
  std::vector<TAccount> accounts;
  for (const auto& c : cases) {
    const TAccount account{"A", "h", "u", c.text, "25", "x", "yes"};
    const std::string line = ScrambleAccount(account);
    std::string record = line;
    TCipherTable table;
    BuildCipherTable(table);
    DecodeWithKey(table, AccountsKey(), record);
    EXPECT_EQ(record, c.win1252 ? Utf8ToWin1252(AccountRecord(account)) : AccountRecord(account)) << c.what;
    AppendAccountLine(line);
    accounts.push_back(account);
  }
  const std::vector<std::string> lines = ReadAccountLines();
  ASSERT_EQ(lines.size(), accounts.size());
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(UnscrambleAccount(lines[i]), accounts[i]) << cases[i].what;
}

TEST_F(AccountsFile, RecordsTheFileCannotHoldAreRefused) {
  EXPECT_THROW(ScrambleAccount({"A~B", "h", "u", "p", "25", "x", "no"}), EAccountError);
  EXPECT_THROW(ScrambleAccount({"A", "h", "u", "p~q", "25", "x", "no"}), EAccountError);
  // "Õ" (213) under the key's first byte "5" (53) scrambles to a line feed.
  EXPECT_THROW(ScrambleAccount({"Õ", "h", "u", "p", "25", "x", "no"}), EAccountError);
  EXPECT_FALSE(FileExists(dir.File("kto.dat")));
}

TEST_F(AccountsFile, ReadingStopsAtTheEndOfFileByte) {
  const std::string line = ScrambleAccount({"A", "h", "u", "p", "25", "x", "no"});
  WriteFileBytes(dir.File("kto.dat"), line + "\r\n" + std::string(1, '\x1a') + "garbage\r\n");
  EXPECT_EQ(ReadAccountLines(), std::vector<std::string>({line}));
}

TEST_F(AccountsFile, KeyIsASettingWithTheOldDefault) {
  const TAccount account{"A", "h", "u", "p", "25", "x", "no"};
  const std::string by_default = ScrambleAccount(account);
  setenv("MAILORIX_ACCOUNTS_KEY", "another key 123", 1);
  const std::string other = ScrambleAccount(account);
  EXPECT_NE(other, by_default);
  EXPECT_EQ(UnscrambleAccount(other), account);
  unsetenv("MAILORIX_ACCOUNTS_KEY");
  EXPECT_EQ(UnscrambleAccount(by_default), account);
}
