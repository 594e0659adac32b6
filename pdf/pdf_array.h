#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pdf/pdf_name.h"
#include "pdf/pdf_object.h"

// An ordered list of owned items; numbered objects are held as references
// and resolved through the object manager.
class TPdfArray : public TPdfObject {
 public:
  explicit TPdfArray(TPdfObjectMgr* manager = nullptr) : manager_(manager) {}
  static std::unique_ptr<TPdfArray> CreateFromNumbers(TPdfObjectMgr* manager,
                                                      const std::vector<int32_t>& numbers);

  void Append(std::unique_ptr<TPdfObject> object);  // a direct object or a reference, owned
  void Append(const TPdfObject& numbered);          // stores a reference to it
  int Count() const { return static_cast<int>(items_.size()); }
  // The item at a 0-based index, references resolved; none when out of range.
  TPdfObject* ItemAt(int index) const;
  TPdfName* FindNameItem(const std::string& text) const;
  bool RemoveNameItem(const std::string& text);
  TPdfObjectMgr* ObjectMgr() const { return manager_; }

  void EmitValue(TStream& stream) override;

 private:
  int IndexOfName(const std::string& text) const;

  TPdfObjectMgr* manager_;
  std::vector<std::unique_ptr<TPdfObject>> items_;
};
