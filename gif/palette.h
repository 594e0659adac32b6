#pragma once

#include <cstdint>
#include <vector>

// A logical palette as the drawing layer keeps it: red, green, blue and
// flags per entry. An empty palette stands for "no palette".
struct TPaletteEntry {
  uint8_t peRed = 0;
  uint8_t peGreen = 0;
  uint8_t peBlue = 0;
  uint8_t peFlags = 0;
  bool operator==(const TPaletteEntry&) const = default;
};

// The entry must not be collapsed onto another entry of the same colour.
constexpr uint8_t PC_NOCOLLAPSE = 0x04;

using TPalette = std::vector<TPaletteEntry>;
