#include "socket/line_wsocket.h"

#include <algorithm>
#include <cstring>

#include "socket/flag_scope.h"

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
  if (!delivering_ && start_ > 0) {  // once per arrival, so a large arrival costs linear time
    std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
    end_ -= start_;
    start_ = 0;
  }
  if (buffer_.size() < end_ + wanted + 1) buffer_.resize(end_ + wanted + 1);
  int got;
  {
    TFlagScope filling(filling_);
    got = Receive(buffer_.data() + end_, wanted);
  }
  if (got <= 0) return true;
  if (line_edit_)
    ApplyLineEditing(got);
  else if (line_echo_)
    Send(buffer_.data() + end_, got);

  const size_t marker = line_end_.size();
  const size_t search = end_ >= start_ + marker ? end_ - marker : start_;
  end_ += static_cast<size_t>(got);
  // Inside a handler that pumps messages: the delivery running below it hands
  // these lines out in turn once the handler returns.
  if (delivering_) return true;
  const unsigned session = session_;
  DeliverLines(search);
  if (session_ != session) return true;
  if (line_limit_ > 0 && Held() > line_limit_) {
    clear_data_ = true;
    FireLineLimitExceeded(Held(), clear_data_);
    if (clear_data_ && session_ == session) {
      line_length_ = 0;
      start_ = end_ = 0;
      clear_data_ = false;
    }
  }
  return true;
}

void TCustomLineWSocket::DeliverLines(size_t Search, bool LastLine) {
  const unsigned session = session_;
  const bool outer = delivering_;
  {
    TFlagScope delivering(delivering_);
    while (line_mode_ && end_ > start_) {
      const char* from = buffer_.data() + std::max(Search, start_);
      const char* held_end = buffer_.data() + end_;
      const char* found = std::search(from, held_end, line_end_.cbegin(), line_end_.cend());
      size_t line_end = end_;  // the last line of a closed session needs no end marker
      if (found != held_end)
        line_end = static_cast<size_t>(found - buffer_.data()) + line_end_.size();
      else if (!LastLine)
        break;
      line_length_ = static_cast<int>(line_end - start_);
      DeliverLine();
      if (session_ != session) break;
      Search = start_;
    }
  }
  // A session closed by a handler: what is left goes with it.
  if (session_ != session && !outer) FreeLineBuffer();
}

void TCustomLineWSocket::DeliverLine() {
  const unsigned session = session_;
  while (line_mode_ && line_length_ > 0 && session_ == session) {
    const int before = line_length_;
    // Nobody there, or a handler that leaves the line: the line is dropped.
    const bool handled = TCustomSocksWSocket::FireDataAvailable(0);
    if (session_ == session && (!handled || (line_mode_ && line_length_ == before))) {
      start_ += static_cast<size_t>(line_length_);
      line_length_ = 0;
    }
  }
}

int TCustomLineWSocket::RecvRaw(void* Buffer, int Size, int Flags) {
  if (filling_) return TCustomSocksWSocket::RecvRaw(Buffer, Size, Flags);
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
  if (start_ == end_ && !delivering_) start_ = end_ = 0;
  return static_cast<int>(n);
}

void TCustomLineWSocket::FireSessionClosed(uint16_t Error) {
  if (!buffer_.empty()) {
    // The line a handler is being given stays that handler's; what follows
    // goes line by line, and the rest as a last line without its end.
    const std::string current(buffer_.data() + start_, static_cast<size_t>(line_length_));
    start_ += current.size();
    line_length_ = 0;
    if (line_mode_ && !clear_data_) DeliverLines(start_, true);
    if (delivering_) {
      std::memcpy(buffer_.data(), current.data(), current.size());
      start_ = 0;
      end_ = current.size();
      line_length_ = static_cast<int>(current.size());
    } else {
      FreeLineBuffer();
    }
  }
  TCustomSocksWSocket::FireSessionClosed(Error);
}

void TCustomLineWSocket::FreeLineBuffer() {
  std::vector<char>().swap(buffer_);
  start_ = end_ = 0;
  line_length_ = 0;
}

void TCustomLineWSocket::FireLineLimitExceeded(int RcvdLength, bool& ClearData) {
  Raise(OnLineLimitExceeded, RcvdLength, std::ref(ClearData));
}

void TCustomLineWSocket::ApplyLineEditing(int& Len) {
  // Editing starts behind the line a handler is being given, if any.
  const size_t base = start_ + static_cast<size_t>(line_length_);
  const size_t held = end_ - base;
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
      work.assign(buffer_.data() + base, held + k);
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
  if (buffer_.size() < base + pos + 1) buffer_.resize(base + pos + 1);
  std::memcpy(buffer_.data() + base + lowest, work.data() + lowest, pos - lowest);
  end_ = base + lowest;
  Len = static_cast<int>(pos - lowest);
}
