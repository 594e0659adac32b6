#pragma once

#include "platform/core/exceptions.h"

// Failures of the socket library; the message of a Winsock failure carries
// the Winsock error number and its text.
class ESocketException : public Exception {
 public:
  using Exception::Exception;
};
