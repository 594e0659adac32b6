#pragma once

#include "platform/core/exceptions.h"

// Misuse of the HTTP client; ErrorCode() tells which.
class EHttpException : public Exception {
 public:
  EHttpException(std::string message, int error_code) : Exception(std::move(message)), error_code_(error_code) {}
  int ErrorCode() const { return error_code_; }

 private:
  int error_code_;
};

constexpr int httperrBusy = 1;
constexpr int httperrNoData = 2;
constexpr int httperrBadValue = 5;  // a value that would break the request's lines
