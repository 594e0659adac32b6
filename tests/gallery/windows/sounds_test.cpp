/*
 * Checks that the hover sound PLAY1 and the click sound PLAY2 go out as PlaySound shell actions
 * only while AnAus1 in the main window is checked.
 */
#include "gallery/windows/sounds.h"

#include <gtest/gtest.h>

#include "gallery/windows/main_window.h"
#include "tests/gallery/gallery_window_fixture.h"

namespace {

using Sounds = GalleryWindows;

TEST_F(Sounds, PlayOnlyWhileSoundEffectsAreChecked) {
  PlayHoverSound();
  PlayClickSound();
  EXPECT_EQ(shell, (std::vector<TShellAction>{{TShellAction::PlaySound, "PLAY1", {}, ""},
                                               {TShellAction::PlaySound, "PLAY2", {}, ""}}));
  shell.clear();
  Form1->AnAus1->SetChecked(false);
  PlayHoverSound();
  PlayClickSound();
  EXPECT_TRUE(shell.empty());
}

}  // namespace
