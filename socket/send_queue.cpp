/*
 * Keeps a socket's send blocks in order, with head_ marking the first live one. Popped blocks are
 * kept in spares_ and handed out again by PushBack, and the list is compacted now and then.
 */
#include "socket/send_queue.h"

void TSendQueue::PushBack() {
  if (head_ > 0 && head_ * 2 >= blocks_.size()) {  // move the live blocks to the front now and then
    blocks_.erase(blocks_.begin(), blocks_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
  }
  if (spares_.empty()) {
    blocks_.push_back(std::make_unique<TBuffer>(block_size_));
  } else {
    blocks_.push_back(std::move(spares_.back()));
    spares_.pop_back();
  }
}

void TSendQueue::PopFront() {
  // Past kSpareLimit spares, the reset below frees the block.
  if (spares_.size() < kSpareLimit) spares_.push_back(std::move(blocks_[head_]));
  blocks_[head_].reset();
  // Popping the last live block empties the list and sets head_ back to 0.
  if (++head_ == blocks_.size()) {
    blocks_.clear();
    head_ = 0;
  }
}

void TSendQueue::Clear() {
  blocks_.clear();
  spares_.clear();
  head_ = 0;
}
