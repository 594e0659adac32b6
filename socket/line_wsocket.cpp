#include "socket/line_wsocket.h"

#include <algorithm>
#include <cstring>

TCustomLineWSocket::TCustomLineWSocket(TComponent* Owner) : TCustomSocksWSocket(Owner) {}

void TCustomLineWSocket::SetLineMode(bool Value) {
  if (Value == line_mode_) return;
  line_mode_ = Value;
  if (Held() > 0 || line_length_ > 0) PostMessage(window_, WM_TRIGGER_DATA_AVAILABLE, 0, 0);
}

void TCustomLineWSocket::HandleWindowMessage(TMessage& Msg) {
  if (Msg.Msg != WM_TRIGGER_DATA_AVAILABLE) return TCustomSocksWSocket::HandleWindowMessage(Msg);
  try {
    DeliverHeld();
  } catch (const Exception& e) {
    HandleHandlerException(e);
  }
}

void TCustomLineWSocket::DeliverHeld() {
  // A round that takes nothing ends it: held bytes nobody reads, or no
  // complete line, must not keep it spinning.
  while (Held() > 0) {
    const size_t start = start_;
    const size_t end = end_;
    FireDataAvailable(0);
    if (start_ == start && end_ == end) break;
  }
}

bool TCustomLineWSocket::HasHeldData() const {
  return (!line_mode_ && end_ > start_) || TCustomSocksWSocket::HasHeldData();
}

int TCustomLineWSocket::PendingCount() { return line_mode_ ? line_length_ : TCustomSocksWSocket::PendingCount(); }

bool TCustomLineWSocket::FireDataAvailable(uint16_t Error) {
  if (!line_mode_ || line_end_.empty() || socks_state_ != 0) return TCustomSocksWSocket::FireDataAvailable(Error);
  int wanted = TCustomSocksWSocket::PendingCount();
  if (wanted < 0) return true;
  if (wanted == 0) wanted = 255;
  if (start_ > 0) {  // once per arrival, so a large arrival costs linear time
    std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
    end_ -= start_;
    start_ = 0;
  }
  if (buffer_.size() < end_ + wanted + 1) buffer_.resize(end_ + wanted + 1);
  int got = Receive(buffer_.data() + end_, wanted);
  if (got <= 0) return true;
  if (line_edit_)
    ApplyLineEditing(got);
  else if (line_echo_)
    Send(buffer_.data() + end_, got);

  const size_t marker = line_end_.size();
  size_t search = end_ >= start_ + marker ? end_ - marker : start_;
  end_ += static_cast<size_t>(got);
  while (line_mode_) {
    char* from = buffer_.data() + search;
    const char* found = std::search(from, buffer_.data() + end_, line_end_.cbegin(), line_end_.cend());
    if (found == buffer_.data() + end_) break;
    const size_t line_end = static_cast<size_t>(found - buffer_.data()) + marker;
    line_length_ = static_cast<int>(line_end - start_);
    DeliverLine();
    if (end_ < line_end) return true;  // the session closed inside the handler
    if (line_length_ < 1) start_ = line_end;  // read or dropped
    search = start_;
  }
  if (line_limit_ > 0 && Held() > line_limit_) {
    clear_data_ = true;
    FireLineLimitExceeded(Held(), clear_data_);
    if (clear_data_) {
      line_length_ = 0;
      start_ = end_ = 0;
      clear_data_ = false;
    }
  }
  return true;
}

void TCustomLineWSocket::DeliverLine() {
  while (line_mode_ && line_length_ > 0) {
    const int before = line_length_;
    // Nobody there, or a handler that leaves the line: the line is dropped.
    if (!TCustomSocksWSocket::FireDataAvailable(0) || (line_mode_ && line_length_ == before)) line_length_ = 0;
  }
}

int TCustomLineWSocket::RecvRaw(void* Buffer, int Size, int Flags) {
  const size_t size = static_cast<size_t>(std::max(Size, 0));
  size_t n = 0;
  if (line_mode_ && line_length_ > 0) {
    n = std::min(size, static_cast<size_t>(line_length_));
    line_length_ -= static_cast<int>(n);
  } else if (!line_mode_ && end_ > start_) {
    n = std::min(size, end_ - start_);
  } else {
    return TCustomSocksWSocket::RecvRaw(Buffer, Size, Flags);
  }
  ++receive_calls_;
  std::memcpy(Buffer, buffer_.data() + start_, n);
  start_ += n;
  if (start_ == end_) start_ = end_ = 0;
  return static_cast<int>(n);
}

void TCustomLineWSocket::FireSessionClosed(uint16_t Error) {
  if (!buffer_.empty()) {
    if (line_mode_ && Held() > 0 && !clear_data_) {  // what is left goes as a last line without its end
      line_length_ = Held();
      DeliverLine();
    }
    std::vector<char>().swap(buffer_);
    start_ = end_ = 0;
    line_length_ = 0;
  }
  TCustomSocksWSocket::FireSessionClosed(Error);
}

void TCustomLineWSocket::FireLineLimitExceeded(int RcvdLength, bool& ClearData) {
  if (OnLineLimitExceeded) OnLineLimitExceeded(this, RcvdLength, ClearData);
}

void TCustomLineWSocket::ApplyLineEditing(int& Len) {
  const size_t held = end_ - start_;
  size_t pos = held;  // output position, from the first held byte
  size_t lowest = held;
  std::string work;  // made at the first backspace or tab
  bool editing = false;
  auto put = [&](char c) {
    if (work.size() <= pos) work.resize(pos + 1);
    work[pos++] = c;
  };
  for (int k = 0; k < Len; ++k) {
    const char c = buffer_[end_ + k];
    if ((c == 8 || c == 9) && !editing) {
      editing = true;
      work.assign(buffer_.data() + start_, held + k);
    }
    if (c == 8) {
      if (line_echo_ && pos > 0) SendText("\b \b");
      if (pos > 0) lowest = std::min(lowest, --pos);
    } else if (c == 9) {
      do {
        put(' ');
        if (line_echo_) SendText(" ");
      } while (pos % 8 != 0);
    } else {
      if (line_echo_) Send(&c, 1);
      if (editing)
        put(c);
      else
        ++pos;
    }
  }
  if (!editing) return;
  if (buffer_.size() < start_ + pos + 1) buffer_.resize(start_ + pos + 1);
  std::memcpy(buffer_.data() + start_ + lowest, work.data() + lowest, pos - lowest);
  end_ = start_ + lowest;
  Len = static_cast<int>(pos - lowest);
}
