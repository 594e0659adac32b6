/*
 * Each built-in sound is written to a temporary .wav file and read back by Python's wave module,
 * so its form is checked by a reader outside this code. The script prints channels, sample width,
 * rate, frame count and peak absolute sample on one line. The test parses them in that order and
 * requires mono 16-bit audio at 22050 frames per second, between 20 and 200 ms long, audible but
 * not clipping. An unknown name gives an empty view.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/core/files.h"
#include "resources/wave_sounds.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tools.h"

using testing_support::RunTool;
using testing_support::TempDir;

// Python's own wave reader, an outside check of the files' form.
TEST(WaveSounds, AreShortPcmFilesThatPythonsWaveReaderReads) {
  REQUIRE_TOOL("/usr/bin/python3");
  TempDir dir;
  for (const char* name : {"PLAY1", "PLAY2"}) {
    const std::string_view sound = WaveSound(name);
    // 44 bytes is the size of the canonical WAV header, so a sound this size or smaller would hold
    // no samples.
    ASSERT_GT(sound.size(), 44u) << name;
    const std::string path = dir.File(std::string(name) + ".wav");
    WriteFileBytes(path, std::string(sound));
    const auto result = RunTool({"/usr/bin/python3", "-c",
                                 "import sys, wave, array\n"
                                 "w = wave.open(sys.argv[1])\n"
                                 "a = array.array('h', w.readframes(w.getnframes()))\n"
                                 "print(w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes(),"
                                 " max(abs(x) for x in a))",
                                 path});
    ASSERT_EQ(result.exit_code, 0) << result.output;
    std::istringstream fields(result.output);
    int channels = 0, width = 0, rate = 0, frames = 0, peak = 0;
    fields >> channels >> width >> rate >> frames >> peak;
    EXPECT_EQ(channels, 1) << name;
    EXPECT_EQ(width, 2) << name;
    EXPECT_EQ(rate, 22050) << name;
    EXPECT_GT(frames, 22050 / 50) << name << " lasts at least 20 ms";
    EXPECT_LT(frames, 22050 / 5) << name << " is a short effect";
    EXPECT_GT(peak, 3000) << name << " is audible";
    EXPECT_LT(peak, 32767) << name << " does not clip";
  }
  EXPECT_NE(WaveSound("PLAY1"), WaveSound("PLAY2"));
  EXPECT_TRUE(WaveSound("PLAY3").empty());
}
