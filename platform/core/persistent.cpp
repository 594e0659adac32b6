/*
 * Carries out the copy protocol. Assign passes a non-null source to that source's AssignTo, whose
 * default reports failure through AssignError, and ClassNameOf gives the readable class names for
 * the message.
 */
#include "platform/core/persistent.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/core/exceptions.h"

void TPersistent::Assign(const TPersistent* source) {
  if (source) {
    source->AssignTo(this);
  } else {
    AssignError(nullptr);
  }
}

void TPersistent::AssignTo(TPersistent* dest) const { dest->AssignError(this); }

void TPersistent::AssignError(const TPersistent* source) const {
  std::string from = source ? ClassNameOf(source) : "nil";
  throw EConvertError("Cannot assign a " + from + " to a " + ClassNameOf(this));
}

std::string ClassNameOf(const TPersistent* object) {
  const char* raw = typeid(*object).name();
  int status = 0;
  // __cxa_demangle allocates with malloc, so the pointer is freed with std::free. If demangling
  // fails, the raw mangled name is returned.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(raw, nullptr, nullptr, &status),
                                                   std::free);
  return status == 0 && demangled ? demangled.get() : raw;
}
