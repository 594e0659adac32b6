// Writes the program's two wave sounds as a C++ source: short generated
// tones, 16-bit mono PCM at 22050 Hz in RIFF/WAVE form.
//   make_tones <output.cpp>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "resources/byte_array_source.h"

namespace {

constexpr int kRate = 22050;

struct Partial {
  double start_hz;
  double end_hz;
  double level;
};

// A tone of a few partials that glide from start to end frequency, with a
// quick rise and an exponential fall, so it clicks nowhere.
std::vector<int16_t> Tone(double seconds, double decay_per_second, const std::vector<Partial>& partials) {
  const int count = static_cast<int>(seconds * kRate);
  std::vector<int16_t> samples(count);
  std::vector<double> phase(partials.size(), 0.0);
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double progress = static_cast<double>(i) / count;
    const double attack = std::min(1.0, t / 0.004);
    const double release = std::min(1.0, (count - i) / (0.004 * kRate));
    double value = 0;
    for (size_t p = 0; p < partials.size(); ++p) {
      const double hz = partials[p].start_hz + (partials[p].end_hz - partials[p].start_hz) * progress;
      phase[p] += 2 * std::numbers::pi * hz / kRate;
      value += partials[p].level * std::sin(phase[p]);
    }
    value *= attack * release * std::exp(-decay_per_second * t);
    samples[i] = static_cast<int16_t>(std::lround(value * 32767));
  }
  return samples;
}

void PutLe(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string Wave(const std::vector<int16_t>& samples) {
  const uint32_t data_bytes = static_cast<uint32_t>(samples.size() * 2);
  std::string out = "RIFF";
  PutLe(out, 36 + data_bytes, 4);
  out += "WAVEfmt ";
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);             // PCM
  PutLe(out, 1, 2);             // mono
  PutLe(out, kRate, 4);
  PutLe(out, kRate * 2, 4);     // bytes per second
  PutLe(out, 2, 2);             // block align
  PutLe(out, 16, 2);            // bits per sample
  out += "data";
  PutLe(out, data_bytes, 4);
  for (int16_t s : samples) PutLe(out, static_cast<uint16_t>(s), 2);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_tones <output.cpp>\n");
    return 2;
  }
  // PLAY1, the hover sound: a soft high blip. PLAY2, the click: a brighter
  // two-note chirp that falls a little.
  const std::string hover = Wave(Tone(0.045, 40, {{1320, 1320, 0.22}, {2640, 2640, 0.05}}));
  const std::string click = Wave(Tone(0.09, 30, {{990, 880, 0.25}, {1485, 1320, 0.12}}));
  std::ofstream out(argv[1], std::ios::binary);
  out << "// Made by resources/make_tones.cpp; do not edit.\n#include \"resources/wave_sounds.h\"\n\nnamespace {\n";
  WriteByteArray(out, "kPlay1", hover);
  WriteByteArray(out, "kPlay2", click);
  out << "}  // namespace\n\n"
         "std::string_view WaveSound(std::string_view name) {\n"
         "  if (name == \"PLAY1\") return {reinterpret_cast<const char*>(kPlay1), sizeof kPlay1};\n"
         "  if (name == \"PLAY2\") return {reinterpret_cast<const char*>(kPlay2), sizeof kPlay2};\n"
         "  return {};\n"
         "}\n";
  return out ? 0 : 1;
}
