#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/streams.h"

enum TPdfObjectKind { okDirect, okIndirect, okVirtual };

// Every PDF value. A direct object is written in place; a numbered
// (indirect) object is owned by the cross-reference table and written once
// as "n g obj"; containers refer to it through a TPdfVirtualObject.
class TPdfObject {
 public:
  TPdfObject() = default;
  virtual ~TPdfObject() = default;
  TPdfObject(const TPdfObject&) = delete;
  TPdfObject& operator=(const TPdfObject&) = delete;

  TPdfObjectKind ObjectKind() const { return kind_; }
  int32_t ObjectNumber() const { return number_; }
  int32_t GenerationNumber() const { return generation_; }
  // A number above 0 makes the object indirect, anything else direct.
  void AssignNumber(int32_t number);

  // The value, or "n g R" for a numbered object or a reference.
  void Emit(TStream& stream);
  // "n g obj\r\n", the value, "\r\nendobj\r\n"; only for numbered objects.
  void EmitIndirect(TStream& stream);
  virtual void EmitValue(TStream& stream);

 protected:
  void SetKind(TPdfObjectKind kind) { kind_ = kind; }

 private:
  TPdfObjectKind kind_ = okDirect;
  int32_t number_ = -1;
  int32_t generation_ = 0;
};

// A stand-alone reference to a numbered object.
class TPdfVirtualObject : public TPdfObject {
 public:
  explicit TPdfVirtualObject(int32_t number);
};

// The numbering service behind arrays and dictionaries (the cross-reference
// table). AddObject takes ownership of a direct object and numbers it.
class TPdfObjectMgr {
 public:
  virtual ~TPdfObjectMgr() = default;

  template <class T>
  T* AddObject(std::unique_ptr<T> object) {
    T* added = object.get();
    AddOwnedObject(std::unique_ptr<TPdfObject>(std::move(object)));
    return added;
  }
  virtual TPdfObject* GetObject(int32_t number) const = 0;

 protected:
  virtual void AddOwnedObject(std::unique_ptr<TPdfObject> object) = 0;
};

// What a container stores for an object: a numbered object or a reference
// becomes a new reference carrying its number.
std::unique_ptr<TPdfObject> ReferenceTo(const TPdfObject& numbered);
// A stored item as the caller sees it: references resolved through the
// manager (none without one).
TPdfObject* Resolve(TPdfObject* item, const TPdfObjectMgr* manager);
// An object handed to a container to own: direct objects and references
// only, since numbered objects belong to the cross-reference table.
std::unique_ptr<TPdfObject> TakeOwned(std::unique_ptr<TPdfObject> value, const char* operation);
