#pragma once

#include "pdf/pdf_object.h"

// Bytes written as they stand (a prepared lookup string, for instance).
class TPdfBinary : public TPdfObject {
 public:
  TMemoryStream& Data() { return data_; }
  void EmitValue(TStream& stream) override;

 private:
  TMemoryStream data_;
};
