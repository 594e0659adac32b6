#pragma once

// The start screen's and the main window's effect sounds; they play only
// while "Sound Effects" is checked.
void PlayHoverSound();
void PlayClickSound();
