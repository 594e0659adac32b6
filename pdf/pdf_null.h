/*
 * The PDF null value, which carries no state of its own.
 */
#pragma once

#include "pdf/pdf_object.h"

class TPdfNull : public TPdfObject {
 public:
  void EmitValue(TStream& stream) override;
};
