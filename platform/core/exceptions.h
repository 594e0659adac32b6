#pragma once

#include <exception>
#include <string>

// The run-time library's exception family: everything the system raises
// derives from Exception and carries a message.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// A text that is not a number.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// A file could not be opened, read or written; ErrorCode() is the errno value.
class EInOutError : public Exception {
 public:
  EInOutError(std::string message, int error_code)
      : Exception(std::move(message)), error_code_(error_code) {}
  int ErrorCode() const { return error_code_; }

 private:
  int error_code_;
};

// The class library's failure for a graphic it cannot read or make.
class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
};

// Out of memory or out of resources while making a picture.
class EOutOfResources : public Exception {
 public:
  using Exception::Exception;
};

// Memory for a picture could not be had.
class EOutOfMemory : public Exception {
 public:
  using Exception::Exception;
};

// A drawing or row access that the picture's state does not allow.
class EInvalidGraphicOperation : public Exception {
 public:
  using Exception::Exception;
};

// A call that the object's state does not allow.
class EInvalidOperation : public Exception {
 public:
  using Exception::Exception;
};
