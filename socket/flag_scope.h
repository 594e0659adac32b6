#pragma once

// Sets a flag for a scope and gives it back its value, also when a handler raises.
class TFlagScope {
 public:
  explicit TFlagScope(bool& Flag) : flag_(Flag), old_(Flag) { flag_ = true; }
  ~TFlagScope() { flag_ = old_; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

 private:
  bool& flag_;
  bool old_;
};
