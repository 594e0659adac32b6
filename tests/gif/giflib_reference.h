#pragma once

#include <cstdint>
#include <string>
#include <vector>

// giflib as an independent reference decoder for the tests.
namespace giflib_reference {

struct Frame {
  int left = 0, top = 0, width = 0, height = 0;
  bool interlaced = false;
  std::vector<uint8_t> pixels;  // de-interlaced, row by row
  int colors = 0;               // entries of its local table, else of the global one
};

struct Picture {
  bool ok = false;
  std::string error;
  int width = 0, height = 0;
  std::vector<Frame> frames;
};

Picture Decode(const std::string& bytes);

}  // namespace giflib_reference
