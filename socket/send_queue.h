#pragma once

#include <memory>
#include <vector>

#include "socket/wsock_buf.h"

// The ordered blocks of a socket's send queue. Blocks taken off the front are
// kept (up to a limit) and handed out again, and the list itself keeps its
// room, so a steady stream of sends allocates nothing.
class TSendQueue {
 public:
  explicit TSendQueue(int BlockSize) : block_size_(BlockSize) {}

  bool Empty() const { return head_ == blocks_.size(); }
  size_t Count() const { return blocks_.size() - head_; }
  TBuffer& Front() { return *blocks_[head_]; }
  TBuffer& At(size_t Index) { return *blocks_[head_ + Index]; }  // from the front
  TBuffer& Back() { return *blocks_.back(); }
  void PushBack();
  void PopFront();
  void Clear();

 private:
  static constexpr size_t kSpareLimit = 256;  // about 370 KB
  int block_size_;
  std::vector<std::unique_ptr<TBuffer>> blocks_;
  size_t head_ = 0;
  std::vector<std::unique_ptr<TBuffer>> spares_;
};
