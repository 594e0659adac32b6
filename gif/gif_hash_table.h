#pragma once

#include <cstdint>

// The LZW encoder's string table: key = (prefix code << 8) | pixel, 20 bits,
// mapped to a 12-bit code by open addressing over 8009 slots.
class THashTable {
 public:
  static constexpr int kSlots = 8009;

  THashTable() { EmptyTable(); }
  void EmptyTable();
  // False when the key's probe cycle has no free slot left (the caller then
  // starts a new table).
  bool PutEntry(uint32_t key, int code);
  // The code stored for the key, or -1.
  int FindEntry(uint32_t key) const {
    int slot = Slot(key);
    for (int probes = 0; probes < kSlots; ++probes) {
      uint32_t v = slots_[slot];
      if (v >= kEmptyFrom) return -1;
      if ((v >> 12) == key) return static_cast<int>(v & 0xFFF);
      slot = NextSlot(slot);
    }
    return -1;
  }

 private:
  static constexpr uint32_t kEmptyFrom = 0xFFFFF000u;
  static int Slot(uint32_t key) { return static_cast<int>((key ^ (key >> 4)) % kSlots); }
  // Twice the slot, modulo the table size; slot 0 would stay put.
  static int NextSlot(int slot) {
    if (slot == 0) return kSlots - 1;
    int next = slot - (kSlots - slot);
    return next < 0 ? next + kSlots : next;
  }

  uint32_t slots_[kSlots];
};
