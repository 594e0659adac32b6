#pragma once

#include <cstddef>
#include <cstdint>

// MD5 message digest (RFC 1321), used for the CRAM-MD5 answer.
struct MD5Context {
  uint32_t State[4];   // A, B, C, D
  uint32_t Count[2];   // message length in bits, low word first
  uint8_t Buffer[64];  // bytes of the current incomplete block
};
static_assert(sizeof(MD5Context) == 88);

using MD5Digest = uint8_t[16];

void MD5Init(MD5Context& context);
// Adds `length` bytes. Any length is taken; MD5UpdateLong gives the same digest.
void MD5Update(MD5Context& context, const void* data, size_t length);
// Writes the digest (A, B, C, D, each little-endian) and clears the context.
void MD5Final(MD5Digest& digest, MD5Context& context);
// Adds a buffer of any length in pieces of 16384 bytes.
void MD5UpdateLong(MD5Context& context, const void* data, size_t length);
