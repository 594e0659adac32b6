#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

// A program this one started and does not wait for, watched until it ends
// through a descriptor of its process (pidfd), which never names another
// process that later gets the same id.
class TStartedProgram {
 public:
  // 0: a start only recorded (shell_recorder.h), never running. A process
  // that cannot be watched counts as ended.
  explicit TStartedProgram(long process_id);
  ~TStartedProgram();
  TStartedProgram(const TStartedProgram&) = delete;
  TStartedProgram& operator=(const TStartedProgram&) = delete;

  long ProcessId() const { return process_id_; }
  bool Running() const;
  // Called once, from the message loop, when the program has ended.
  std::function<void()> OnEnded;

 private:
  long process_id_;
  int descriptor_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
};
