#pragma once

#include <memory>
#include <string_view>

// Plays a RIFF/WAVE file's PCM data on the default sound output through the
// event loop; a new sound stops the one before. Without an output, or with
// data it cannot play, it stays silent.
class WavePlayer {
 public:
  static WavePlayer& Instance();
  void Play(std::string_view wave);

 private:
  WavePlayer();
  ~WavePlayer();
  struct Output;
  std::unique_ptr<Output> output_;
};
