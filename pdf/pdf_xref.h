#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pdf/pdf_object.h"

// One line of the cross-reference table; an in-use entry owns its object.
class TPdfXrefEntry {
 public:
  TPdfXrefEntry(std::string status, int32_t generation, std::unique_ptr<TPdfObject> target)
      : status_(std::move(status)), generation_(generation), target_(std::move(target)) {}

  const std::string& Status() const { return status_; }
  int64_t Offset() const { return offset_; }  // -1 until the object is written
  void SetOffset(int64_t offset) { offset_ = offset; }
  int32_t Generation() const { return generation_; }
  TPdfObject* Target() const { return target_.get(); }
  // The 20-byte line: 10-digit offset, 5-digit generation, status, "\r\n".
  std::string Line() const;

 private:
  std::string status_;
  int64_t offset_ = -1;
  int32_t generation_;
  std::unique_ptr<TPdfObject> target_;
};

// The table that numbers and owns every indirect object. Entry 0 is the
// free head of the list; the index of an entry is its object's number.
class TPdfXref : public TPdfObjectMgr {
 public:
  TPdfXref();
  TPdfObject* GetObject(int32_t number) const override;  // none when out of range
  int Count() const { return static_cast<int>(entries_.size()); }
  TPdfXrefEntry& ItemAt(int index) { return *entries_.at(static_cast<size_t>(index)); }
  // "xref\r\n0 <count>\r\n" and every entry line, as one piece.
  void WriteSection(TStream& stream) const;

 protected:
  void AddOwnedObject(std::unique_ptr<TPdfObject> object) override;

 private:
  std::vector<std::unique_ptr<TPdfXrefEntry>> entries_;
};
