#pragma once

#include <array>
#include <cstddef>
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
    int free_slot;
    return Search(key, SlotOf(key), free_slot);
  }
  // The same for the key of (prefix, pixel); on a miss `free_slot` is the
  // empty slot where the search ended (where PutEntry would store the key),
  // or -1.
  int FindEntry(int prefix, uint8_t pixel, int& free_slot) const {
    return Search(static_cast<uint32_t>(prefix) << 8 | pixel, SlotOf(prefix, pixel), free_slot);
  }
  // Stores the key in a slot that FindEntry has just reported free.
  void PutEntryAt(int free_slot, uint32_t key, int code) {
    slots_[free_slot] = key << 12 | static_cast<uint32_t>(code);
  }

  // The first slot of a key: (key xor (key shr 4)) mod 8009.
  static int SlotOf(uint32_t key) { return static_cast<int>((key ^ (key >> 4)) % kSlots); }
  // The same from the key's parts, quicker in the encoder's loop: the bits
  // from the prefix above the low byte never mix with the pixel's, so their
  // remainder comes from a table and the low byte is added.
  static int SlotOf(int prefix, uint8_t pixel) {
    int slot = kHighRemainders[static_cast<size_t>(prefix)] + (((prefix << 4) & 0xF0) ^ pixel ^ (pixel >> 4));
    return slot >= kSlots ? slot - kSlots : slot;
  }
  // Twice the slot, modulo the table size; slot 0 would stay put.
  static int NextSlot(int slot) {
    if (slot == 0) return kSlots - 1;
    int next = slot - (kSlots - slot);
    return next < 0 ? next + kSlots : next;
  }

 private:
  static constexpr uint32_t kEmptyFrom = 0xFFFFF000u;
  static constexpr std::array<uint16_t, 4096> kHighRemainders = [] {
    std::array<uint16_t, 4096> table{};
    for (uint32_t prefix = 0; prefix < 4096; ++prefix)
      table[prefix] = static_cast<uint16_t>(((prefix << 8 ^ prefix << 4) & ~0xFFu) % kSlots);
    return table;
  }();

  int Search(uint32_t key, int slot, int& free_slot) const {
    for (int probes = 0; probes < kSlots; ++probes) {
      uint32_t v = slots_[slot];
      if (v >= kEmptyFrom) {
        free_slot = slot;
        return -1;
      }
      if ((v >> 12) == key) return static_cast<int>(v & 0xFFF);
      slot = NextSlot(slot);
    }
    free_slot = -1;
    return -1;
  }

  uint32_t slots_[kSlots];
};
