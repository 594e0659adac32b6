#pragma once

#include <array>
#include <cstdint>

// 256-entry byte tables (old byte value -> new byte value) for the channel,
// brightness and contrast adjustments.
using TChannelTable = std::array<uint8_t, 256>;

// Adds |amount| (taken as an unsigned byte) to every value when amount > 0,
// subtracts it otherwise, clamped to 0..255. Amounts lie in -255..255.
TChannelTable ShiftTable(int amount);

// Stretches the values away from 128 by the factor amount x 0.01 + 1.0
// (a 32-bit float), rounding ties to even, clamped to 0..255.
TChannelTable ContrastTable(uint8_t amount);
