#pragma once

#include <ostream>
#include <string>

// Writes bytes as a C++ array definition, for the build-time makers of
// the program's own resources.
inline void WriteByteArray(std::ostream& out, const std::string& name, const std::string& bytes) {
  out << "const unsigned char " << name << "[] = {";
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i % 16 == 0) out << "\n ";
    out << ' ' << static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << ',';
  }
  out << "\n};\n";
}
