#pragma once

#include <string>

// The class library's base of objects that can copy their content from one
// another. Assign falls back to the source's AssignTo; when neither side knows
// the other, the copy fails with EConvertError.
class TPersistent {
 public:
  virtual ~TPersistent() = default;
  virtual void Assign(const TPersistent* source);

 protected:
  virtual void AssignTo(TPersistent* dest) const;
  // "Cannot assign a <source> to a <dest>".
  [[noreturn]] void AssignError(const TPersistent* source) const;
};

// The readable class name of an object, e.g. "TGIFHeader".
std::string ClassNameOf(const TPersistent* object);
