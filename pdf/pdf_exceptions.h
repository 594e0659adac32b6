#pragma once

#include "platform/core/exceptions.h"

// The writer's failures. Messages read "<operation> --<reason>".
class EPdfInvalidValue : public Exception {  // a bad argument
 public:
  using Exception::Exception;
};

class EPdfInvalidOperation : public Exception {  // a call in the wrong state
 public:
  using Exception::Exception;
};
