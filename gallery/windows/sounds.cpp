/*
 * Plays the two effect sounds from named resources, only when the main window exists and its
 * AnAus1 entry is checked.
 */
#include "gallery/windows/sounds.h"

#include "gallery/windows/main_window.h"
#include "platform/shell/shell.h"

namespace {

void PlayEffect(const char* resource) {
  if (Form1 && Form1->AnAus1->Checked()) PlayWaveSound(resource);
}

}  // namespace

void PlayHoverSound() { PlayEffect("PLAY1"); }
void PlayClickSound() { PlayEffect("PLAY2"); }
