#pragma once

#include <string_view>

// The program's own wave sounds by resource name: "PLAY1" (hover) and
// "PLAY2" (click), complete RIFF/WAVE files; empty for any other name.
std::string_view WaveSound(std::string_view name);
