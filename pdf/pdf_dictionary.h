#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pdf/pdf_object.h"

class TPdfArray;
class TPdfName;
class TPdfNumber;
class TPdfReal;

// One key and its owned value. Internal elements can be looked up but are
// never written.
class TPdfDictionaryElement {
 public:
  TPdfDictionaryElement(std::string key, std::unique_ptr<TPdfObject> value, bool internal)
      : key_(std::move(key)), value_(std::move(value)), internal_(internal) {}
  const std::string& Key() const { return key_; }
  TPdfObject* Value() const { return value_.get(); }  // as stored: a reference stays one
  bool IsInternal() const { return internal_; }

 private:
  std::string key_;
  std::unique_ptr<TPdfObject> value_;
  bool internal_;
};

// An ordered dictionary. Putting a key again replaces the old element and
// moves the key to the end.
class TPdfDictionary : public TPdfObject {
 public:
  explicit TPdfDictionary(TPdfObjectMgr* manager = nullptr) : manager_(manager) {}

  void Put(const std::string& key, std::unique_ptr<TPdfObject> value);  // owned
  void Put(const std::string& key, const TPdfObject& numbered);         // as a reference
  void PutInternal(const std::string& key, std::unique_ptr<TPdfObject> value);
  void Remove(const std::string& key);

  // The value of the key, references resolved; none when missing. The typed
  // forms answer none as well when the value is of another class.
  TPdfObject* Lookup(const std::string& key) const;
  TPdfNumber* LookupNumber(const std::string& key) const;
  TPdfReal* LookupReal(const std::string& key) const;
  TPdfName* LookupName(const std::string& key) const;
  TPdfDictionary* LookupDictionary(const std::string& key) const;
  TPdfArray* LookupArray(const std::string& key) const;

  int Count() const { return static_cast<int>(elements_.size()); }
  const TPdfDictionaryElement& ElementAt(int index) const { return *elements_.at(static_cast<size_t>(index)); }
  TPdfObjectMgr* ObjectMgr() const { return manager_; }

  void EmitValue(TStream& stream) override;

 private:
  void Store(const std::string& key, std::unique_ptr<TPdfObject> value, bool internal);

  TPdfObjectMgr* manager_;
  std::vector<std::unique_ptr<TPdfDictionaryElement>> elements_;
};

// The "Type" name of a dictionary, or empty when it has none.
std::string TypeOf(const TPdfDictionary& dictionary);
