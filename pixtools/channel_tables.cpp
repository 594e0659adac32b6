/*
 * Fills the byte lookup tables for the shift and contrast adjustments, clamping each entry to
 * 0..255 through Clamp.
 */
#include "pixtools/channel_tables.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/convert.h"

namespace {

uint8_t Clamp(int64_t value) { return static_cast<uint8_t>(std::clamp<int64_t>(value, 0, 255)); }

}  // namespace

TChannelTable ShiftTable(int amount) {
  // For -40, m is 40 and entry 10 becomes Clamp(-30) = 0.
  const int m = static_cast<uint8_t>(std::abs(amount));
  TChannelTable table{};
  for (int i = 0; i < 256; ++i) table[i] = Clamp(amount > 0 ? i + m : i - m);
  return table;
}

TChannelTable ContrastTable(uint8_t amount) {
  // The factor is narrowed to float, so amount 10 uses the float nearest 1.1, not exactly 1.1.
  const float factor = static_cast<float>(amount * 0.01L + 1.0L);
  TChannelTable table{};
  for (int i = 0; i < 256; ++i) table[i] = Clamp(RoundHalfEven((i - 128) * static_cast<long double>(factor)) + 128);
  return table;
}
