#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/core/ascii_text.h"

// Maps alias names and class names, letter case ignored, to a maker.
template <class Maker>
class TPdfClassRegistry {
 public:
  void Register(const std::string& alias, const std::string& class_name, Maker maker) {
    makers_[Folded(alias)] = maker;
    makers_[Folded(class_name)] = maker;
  }
  // The maker of a name, or none.
  const Maker* Find(const std::string& name) const {
    auto found = makers_.find(Folded(name));
    return found == makers_.end() ? nullptr : &found->second;
  }

 private:
  static std::string Folded(const std::string& name) { return AsciiLower(name); }

  std::map<std::string, Maker> makers_;
};
