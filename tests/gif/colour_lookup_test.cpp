/*
 * Tests the colour lookups that turn an RGB request into a palette index and write that entry's
 * channels to three out-parameters. Each test builds a lookup, checks Colors(), and runs a table
 * of cases through ExpectCases. The cases cover the web cube, the monochrome and grey weightings,
 * and TFastColorLookup's search, its per-cell answers, exact colours, and empty or oversized
 * palettes.
 */
#include "gif/colour_lookup.h"

#include <gtest/gtest.h>

namespace {

struct LookupCase {
  const char* name;
  int red, green, blue;
  int index;
  int out_red, out_green, out_blue;
};

// The outputs start at -1, which no expected channel uses, so a lookup that leaves one unwritten
// fails the case.
void ExpectCases(TColorLookup& lookup, std::initializer_list<LookupCase> cases) {
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.name);
    int r = -1, g = -1, b = -1;
    EXPECT_EQ(lookup.NearestIndex(c.red, c.green, c.blue, r, g, b), c.index);
    EXPECT_EQ(r, c.out_red);
    EXPECT_EQ(g, c.out_green);
    EXPECT_EQ(b, c.out_blue);
  }
}

TEST(ColourLookup, WebCubeLevelsAreTheCubesOwnNotTheNearest) {
  TNetscapeColorLookup lookup;
  EXPECT_EQ(lookup.Colors(), 216);
  // The index is 36 times the red level plus 6 times the green plus the blue: (47, 48, 98) gives
  // levels 0, 1, 1, so index 7 and channels (0, 51, 51).
  ExpectCases(lookup, {
      {"pure red", 255, 0, 0, 180, 255, 0, 0},
      {"levels 0 1 1", 47, 48, 98, 7, 0, 51, 51},
      {"black", 0, 0, 0, 0, 0, 0, 0},
      {"white", 255, 255, 255, 215, 255, 255, 255},
      // 26 is nearer to 51 than to 0, yet (26 + 3) div 51 is level 0.
      {"26 stays at level 0", 26, 0, 0, 0, 0, 0, 0},
      {"48 is level 1", 48, 0, 0, 36, 51, 0, 0},
      {"blue level counts once", 0, 0, 51, 1, 0, 0, 51},
      {"green level counts six", 0, 51, 0, 6, 0, 51, 0},
  });
}

TEST(ColourLookup, MonochromeAndGreyWeights) {
  TMonochromeLookup mono;
  EXPECT_EQ(mono.Colors(), 2);
  // Grey v sums to 256 times v under the weights, so 127 lands on black and 128 on white.
  ExpectCases(mono, {
      {"mid grey 127 sums to 32512: black", 127, 127, 127, 0, 0, 0, 0},
      {"grey 128 is white", 128, 128, 128, 1, 255, 255, 255},
      {"pure red is dark", 255, 0, 0, 0, 0, 0, 0},
      {"yellow is light", 255, 255, 0, 1, 255, 255, 255},
  });
  TGrayScaleLookup grey;
  EXPECT_EQ(grey.Colors(), 256);
  ExpectCases(grey, {
      {"white", 255, 255, 255, 255, 255, 255, 255},
      {"mixed", 100, 150, 200, 140, 140, 140, 140},
      {"pure blue", 0, 0, 255, 28, 28, 28, 28},
  });
}

TPalette Palette(std::initializer_list<std::array<int, 3>> colors) {
  TPalette palette;
  for (const auto& c : colors) {
    palette.push_back({static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]),
                       static_cast<uint8_t>(c[2]), 0});
  }
  return palette;
}

TEST(ColourLookup, FastLookupSearchesByChannelDistance) {
  TFastColorLookup lookup(Palette({{0, 0, 0}, {255, 255, 255}, {250, 0, 0}, {10, 0, 0},
                                   {30, 0, 0}}));
  EXPECT_EQ(lookup.Colors(), 5);
  // (200, 10, 10) is 70 from (250, 0, 0) against 190 from (30, 0, 0); (20, 0, 0) is 10 from both
  // (10, 0, 0) and (30, 0, 0).
  ExpectCases(lookup, {
      {"nearest by summed differences", 200, 10, 10, 2, 250, 0, 0},
      {"a tie goes to the lower index", 20, 0, 0, 3, 10, 0, 0},
      {"an exact colour", 255, 255, 255, 1, 255, 255, 255},
  });
}

TEST(ColourLookup, FastLookupRemembersTheFirstAnswerOfACell) {
  // (120, 128, 128) is nearer black and (127, 135, 135) nearer white, but both
  // lie in 5:5:5 cell (15, 16, 16): whichever is asked first decides.
  const TPalette black_white = Palette({{0, 0, 0}, {255, 255, 255}});
  TFastColorLookup dark_first(black_white);
  ExpectCases(dark_first, {
      {"dark colour first", 120, 128, 128, 0, 0, 0, 0},
      {"light colour takes the cached black", 127, 135, 135, 0, 0, 0, 0},
  });
  TFastColorLookup light_first(black_white);
  ExpectCases(light_first, {
      {"light colour first", 127, 135, 135, 1, 255, 255, 255},
      {"dark colour takes the cached white", 120, 128, 128, 1, 255, 255, 255},
  });
}

TEST(ColourLookup, ExactPaletteColoursSharingACellKeepTheirEntries) {
  // Both colours fall into cell (1, 1, 1); the first one owns the cell.
  TFastColorLookup lookup(Palette({{8, 8, 8}, {12, 12, 12}, {250, 250, 250}}));
  // Asking 12 first does not take the cell: 8 still answers 0, and 11, which is nearer 12, gets
  // the owner 0.
  ExpectCases(lookup, {
      {"second colour of the cell", 12, 12, 12, 1, 12, 12, 12},
      {"first colour of the cell", 8, 8, 8, 0, 8, 8, 8},
      {"another colour of the cell takes the owner", 11, 11, 11, 0, 8, 8, 8},
  });
}

TEST(ColourLookup, EmptyPaletteHasNoColours) {
  TFastColorLookup lookup(TPalette{});
  EXPECT_EQ(lookup.Colors(), 0);
}

TEST(ColourLookup, OnlyTheFirst256EntriesCount) {
  TPalette palette(300);
  palette[299] = {255, 255, 255, 0};
  // Entry 299 is white but lies past the 256 counted, so white only reaches the equal leading
  // entries and the tie gives index 0.
  TFastColorLookup lookup(palette);
  EXPECT_EQ(lookup.Colors(), 256);
  int r, g, b;
  EXPECT_EQ(lookup.NearestIndex(255, 255, 255, r, g, b), 0);
}

}  // namespace
