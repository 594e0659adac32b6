#pragma once

#include "pdf/pdf_dictionary.h"
#include "pdf/pdf_object.h"

// A stream: its attribute dictionary (made holding "Length" 0 and an empty
// "Filter" array) and its raw data. It is always written uncompressed.
class TPdfStream : public TPdfObject {
 public:
  explicit TPdfStream(TPdfObjectMgr* manager = nullptr);
  TPdfDictionary& Attributes() { return attributes_; }
  const TPdfDictionary& Attributes() const { return attributes_; }
  TMemoryStream& Data() { return data_; }
  void EmitValue(TStream& stream) override;

 private:
  TPdfDictionary attributes_;
  TMemoryStream data_;
};

// A stream drawn by name from page content.
class TPdfXObject : public TPdfStream {
 public:
  using TPdfStream::TPdfStream;
};

class TPdfImage : public TPdfXObject {
 public:
  using TPdfXObject::TPdfXObject;
};
