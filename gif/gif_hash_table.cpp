#include "gif/gif_hash_table.h"

#include <cstring>

void THashTable::EmptyTable() { std::memset(slots_, 0xFF, sizeof slots_); }

bool THashTable::PutEntry(uint32_t key, int code) {
  int slot = SlotOf(key);
  // A probe cycle holds at most half the slots; give up rather than loop.
  for (int probes = 0; probes < kSlots; ++probes) {
    if (slots_[slot] >= kEmptyFrom) {
      slots_[slot] = key << 12 | static_cast<uint32_t>(code);
      return true;
    }
    slot = NextSlot(slot);
  }
  return false;
}
