/*
 * Parses a RIFF/WAVE file's chunks into a Qt audio format and a view of its samples, and plays
 * them through one QAudioSink reading a QBuffer over a copy of the samples. Play stops the current
 * sink before its buffer and bytes are replaced. The player is created once and never destroyed.
 */
#include "platform/shell/wave_player.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <cstdint>

namespace {

// Little-endian read of count bytes starting at at, built from the last byte down: bytes 0x10 0x00
// give 16. Needs at + count within bytes.
uint32_t Le(std::string_view bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

struct Pcm {
  QAudioFormat format;
  std::string_view samples;
};

// The PCM format and samples of a RIFF/WAVE file; an invalid format for
// anything else.
Pcm ReadWave(std::string_view wave) {
  Pcm pcm;
  if (wave.size() < 12 || wave.substr(0, 4) != "RIFF" || wave.substr(8, 4) != "WAVE") return pcm;
  bool have_format = false;
  for (size_t at = 12; at + 8 <= wave.size();) {
    const std::string_view id = wave.substr(at, 4);
    const size_t size = Le(wave, at + 4, 4);
    const size_t body = at + 8;
    // A chunk claiming more bytes than the file still holds ends the walk.
    if (size > wave.size() - body) return pcm;
    if (id == "fmt " && size >= 16) {
      const uint32_t bits = Le(wave, body + 14, 2);
      if (Le(wave, body, 2) != 1 || (bits != 8 && bits != 16)) return pcm;  // plain PCM only
      pcm.format.setChannelCount(static_cast<int>(Le(wave, body + 2, 2)));
      pcm.format.setSampleRate(static_cast<int>(Le(wave, body + 4, 4)));
      pcm.format.setSampleFormat(bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
      have_format = true;
    } else if (id == "data" && have_format) {
      pcm.samples = wave.substr(body, size);
      return pcm;
    }
    // Chunks are padded to an even length, so an odd size skips one byte more: a 7-byte chunk at
    // 12 puts the next at 12 + 8 + 7 + 1 = 28.
    at = body + size + (size & 1);
  }
  // No data chunk after a format: the format is reset so Play finds it invalid and stays silent.
  pcm.format = QAudioFormat();
  return pcm;
}

}  // namespace

struct WavePlayer::Output {
  std::unique_ptr<QAudioSink> sink;
  QBuffer buffer;
  QByteArray data;
};

WavePlayer& WavePlayer::Instance() {
  // Kept to the end of the process: Qt's sound back end must not be taken
  // down by the run-time library's clean-up.
  static WavePlayer* player = new WavePlayer;
  return *player;
}

WavePlayer::WavePlayer() : output_(std::make_unique<Output>()) {}
WavePlayer::~WavePlayer() = default;

void WavePlayer::Play(std::string_view wave) {
  const Pcm pcm = ReadWave(wave);
  if (!pcm.format.isValid()) return;
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull() || !device.isFormatSupported(pcm.format)) return;
  Output& out = *output_;
  // The old sink stops before its buffer is closed and refilled, so it never reads bytes being
  // replaced.
  if (out.sink) out.sink->stop();
  out.buffer.close();
  // The samples are copied because the view points into the caller's wave, while playback goes on
  // after Play returns.
  out.data = QByteArray(pcm.samples.data(), static_cast<qsizetype>(pcm.samples.size()));
  out.buffer.setBuffer(&out.data);
  out.buffer.open(QIODevice::ReadOnly);
  out.sink = std::make_unique<QAudioSink>(device, pcm.format);
  out.sink->start(&out.buffer);
}
