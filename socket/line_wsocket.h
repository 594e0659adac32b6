#pragma once

// Line mode: received bytes are collected and OnDataAvailable fires once per
// complete line, during which Receive hands out exactly that line with its
// end marker. Also echo, simple line editing and a limit on what may be held
// without a line end.

#include <string>
#include <vector>

#include "socket/socks_wsocket.h"

using TLineLimitEvent = std::function<void(TObject* Sender, int RcvdLength, bool& ClearData)>;

constexpr unsigned WM_TRIGGER_DATA_AVAILABLE = WM_USER + 20;

class TCustomLineWSocket : public TCustomSocksWSocket {
 public:
  explicit TCustomLineWSocket(TComponent* Owner = nullptr);

  bool LineMode() const { return line_mode_; }
  virtual void SetLineMode(bool Value);
  const std::string& LineEnd() const { return line_end_; }
  void SetLineEnd(const std::string& Value) { line_end_ = Value; }
  int LineLimit() const { return line_limit_; }
  void SetLineLimit(int Value) { line_limit_ = Value; }
  bool LineEcho() const { return line_echo_; }
  void SetLineEcho(bool Value) { line_echo_ = Value; }
  bool LineEdit() const { return line_edit_; }
  void SetLineEdit(bool Value) { line_edit_ = Value; }

  TLineLimitEvent OnLineLimitExceeded;

 protected:
  void HandleWindowMessage(TMessage& Msg) override;
  int PendingCount() override;
  bool FireDataAvailable(uint16_t Error) override;
  void FireSessionClosed(uint16_t Error) override;
  int RecvRaw(void* Buffer, int Size, int Flags) override;
  bool HasHeldData() const override;
  virtual void FireLineLimitExceeded(int RcvdLength, bool& ClearData);
  virtual void ApplyLineEditing(int& Len);

 private:
  int Held() const { return static_cast<int>(end_ - start_); }
  // Hands out the complete lines held, searching from `Search`; with
  // LastLine what is left after them goes too.
  void DeliverLines(size_t Search, bool LastLine = false);
  // Hands the current line to OnDataAvailable until it is read or dropped.
  void DeliverLine();
  void DeliverHeld();
  void FreeLineBuffer();

  // Held bytes are buffer_[start_, end_); a line being delivered is the
  // first line_length_ of them. Bytes are taken by moving start_, and the
  // buffer is compacted once per arrival.
  std::vector<char> buffer_;
  size_t start_ = 0;
  size_t end_ = 0;
  std::string line_end_ = "\r\n";
  bool line_mode_ = false;
  int line_length_ = 0;
  int line_limit_ = 65536;
  bool clear_data_ = false;
  bool line_echo_ = false;
  bool line_edit_ = false;
  bool delivering_ = false;  // lines are being handed out further down the stack
  bool filling_ = false;     // an arrival reads from the socket itself
};
