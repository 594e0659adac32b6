#pragma once

#include <string>
#include <vector>

#include "platform/core/exceptions.h"

// An index outside a list of strings.
class EStringListError : public Exception {
 public:
  using Exception::Exception;
};

// A list of text lines as the class library has it: the base of
// TStringList and of the lines and items of memos, list and combo boxes.
class TStrings {
 public:
  virtual ~TStrings() = default;

  virtual int Count() const = 0;
  // Raise EStringListError "List index out of bounds (i)" outside the list.
  virtual std::string Strings(int index) const = 0;
  virtual void SetStrings(int index, const std::string& text) = 0;
  virtual void Insert(int index, const std::string& text) = 0;
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;

  std::string operator[](int index) const { return Strings(index); }
  int Add(const std::string& text);
  // The first line equal to the text, ignoring case; -1 when there is none.
  int IndexOf(const std::string& text) const;
  void Assign(const TStrings& source);
  void Assign(const std::vector<std::string>& lines);
  std::vector<std::string> Lines() const;

  // Every line followed by CR LF.
  std::string Text() const;
  // Splits at CR LF, LF or CR; a final line break adds no empty line.
  void SetText(const std::string& text);

  // Lines of the program's own text files: Windows-1252 or UTF-8 (see
  // text_encoding.h), CR LF line ends. Failures raise EInOutError.
  void LoadFromFile(const std::string& path);
  void SaveToFile(const std::string& path) const;

 protected:
  // Raises EStringListError unless 0 <= index < limit.
  static void CheckIndex(int index, int limit);
};

class TStringList : public TStrings {
 public:
  TStringList() = default;
  explicit TStringList(std::vector<std::string> lines) : lines_(std::move(lines)) {}

  int Count() const override { return static_cast<int>(lines_.size()); }
  std::string Strings(int index) const override;
  void SetStrings(int index, const std::string& text) override;
  void Insert(int index, const std::string& text) override;
  void Delete(int index) override;
  void Clear() override { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
};
