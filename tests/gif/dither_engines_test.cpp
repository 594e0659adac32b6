/*
 * Checks each error-diffusion dither engine against a plain reference written from a table of
 * kernel weights, and adds hand-traced cases. DitherAll drives an engine as the colour reduction
 * does, reading Column to learn which pixel comes next, calling DitherPixel on it and ending each
 * row with EndLine. Reference keeps a full error plane per channel and runs rows in alternating
 * directions, so the two must agree index for index. Further tests check row direction, clamping
 * and the nearest-colour engine.
 */
#include "gif/dither_engines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

struct Rgb {
  int r, g, b;
};
using Picture = std::vector<std::vector<Rgb>>;  // [row][column]

Picture RandomPicture(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> channel(0, 255);
  Picture picture(height, std::vector<Rgb>(width));
  for (auto& row : picture)
    for (Rgb& p : row) p = {channel(random), channel(random), channel(random)};
  return picture;
}

// Runs the engine over the picture the way the colour reduction does:
// from the engine's column in its direction, then EndLine.
std::vector<std::vector<int>> DitherAll(TDitherEngine& engine, const Picture& picture) {
  std::vector<std::vector<int>> indices;
  for (const auto& row : picture) {
    // Indices are stored by column, not by visit order, so reversed rows compare directly, and a
    // -1 left behind marks a column never visited.
    std::vector<int> out(row.size(), -1);
    int r, g, b;
    // The row ends once Column leaves 0..Width-1, which happens past either end, whichever way the
    // row runs.
    for (int x = engine.Column(); x >= 0 && x < engine.Width(); x = engine.Column()) {
      out[x] = engine.DitherPixel(row[x].r, row[x].g, row[x].b, r, g, b);
    }
    // EndLine must come before the next row; it turns the direction and sets the starting column.
    engine.EndLine();
    indices.push_back(out);
  }
  return indices;
}

// One kernel weight: dx columns ahead (negative: behind) in the direction of
// travel, dy rows down.
struct Weight {
  int dx, dy, weight;
};

// In each table the divisor equals the sum of the weights, so the whole error is spread when every
// target lies inside: Floyd-Steinberg 7 + 3 + 5 + 1 = 16.
struct Kernel {
  const char* name;
  std::function<std::unique_ptr<TDitherEngine>(int, TColorLookup*)> make;
  int divisor;
  std::vector<Weight> weights;
};

template <class Engine>
std::function<std::unique_ptr<TDitherEngine>(int, TColorLookup*)> Maker() {
  // Hides the engine type behind a factory taking the width and the lookup.
  return [](int width, TColorLookup* lookup) { return std::make_unique<Engine>(width, lookup); };
}

const std::vector<Kernel>& Kernels() {
  static const std::vector<Kernel> kernels = {
      {"FloydSteinberg", Maker<TFloydSteinbergDitherer>(), 16,
       {{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}}},
      {"Stucki", Maker<TStuckiDitherer>(), 42,
       {{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2},
        {-2, 2, 1}, {-1, 2, 2}, {0, 2, 4}, {1, 2, 2}, {2, 2, 1}}},
      {"Sierra", Maker<TSierraDitherer>(), 32,
       {{1, 0, 5}, {2, 0, 3}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 5}, {1, 1, 4}, {2, 1, 2},
        {-1, 2, 2}, {0, 2, 3}, {1, 2, 2}}},
      {"JaJuNi", Maker<TJaJuNiDitherer>(), 48,
       {{1, 0, 7}, {2, 0, 5}, {-2, 1, 3}, {-1, 1, 5}, {0, 1, 7}, {1, 1, 5}, {2, 1, 3},
        {-2, 2, 1}, {-1, 2, 3}, {0, 2, 5}, {1, 2, 3}, {2, 2, 1}}},
      {"SteveArche", Maker<TSteveArcheDitherer>(), 200,
       {{2, 0, 32}, {-3, 1, 12}, {-1, 1, 26}, {1, 1, 30}, {3, 1, 16}, {-2, 2, 12},
        {0, 2, 26}, {2, 2, 12}, {-3, 3, 5}, {-1, 3, 12}, {1, 3, 12}, {3, 3, 5}}},
      {"Burkes", Maker<TBurkesDitherer>(), 32,
       {{1, 0, 8}, {2, 0, 4}, {-2, 1, 2}, {-1, 1, 4}, {0, 1, 8}, {1, 1, 4}, {2, 1, 2}}},
  };
  return kernels;
}

// Error diffusion written the plain way: a full error plane per channel,
// serpentine rows, weights outside the picture dropped.
std::vector<std::vector<int>> Reference(const Kernel& kernel, TColorLookup& lookup,
                                        const Picture& picture) {
  const int height = static_cast<int>(picture.size());
  const int width = static_cast<int>(picture[0].size());
  std::vector<std::vector<std::array<long, 3>>> error(
      height, std::vector<std::array<long, 3>>(width, {0, 0, 0}));
  std::vector<std::vector<int>> indices(height, std::vector<int>(width, -1));
  for (int y = 0; y < height; ++y) {
    const int direction = y % 2 == 0 ? 1 : -1;
    for (int i = 0; i < width; ++i) {
      const int x = direction > 0 ? i : width - 1 - i;
      const int value[3] = {picture[y][x].r, picture[y][x].g, picture[y][x].b};
      int adjusted[3];
      for (int c = 0; c < 3; ++c) {
        // Errors are summed undivided and divided only when read; adding half the divisor before
        // C++'s truncating division rounds, so -777 over 16 gives -48 where plain division of -777
        // would give -48 too but +700 gives 44, not 43.
        const long sum = error[y][x][c] + kernel.divisor / 2;
        // The clamped value, not the original, is what the lookup sees and what the error is taken
        // from, so clamping loss is not carried on.
        adjusted[c] = std::clamp<long>(value[c] + sum / kernel.divisor, 0, 255);
      }
      int chosen[3];
      indices[y][x] = lookup.NearestIndex(adjusted[0], adjusted[1], adjusted[2], chosen[0],
                                          chosen[1], chosen[2]);
      for (const Weight& w : kernel.weights) {
        // dx is mirrored on reversed rows; dy never goes up, so only the right, left and bottom
        // edges drop weights, and nothing is shifted to make up for them.
        const int tx = x + w.dx * direction, ty = y + w.dy;
        if (tx < 0 || tx >= width || ty >= height) continue;
        for (int c = 0; c < 3; ++c) error[ty][tx][c] += (adjusted[c] - chosen[c]) * w.weight;
      }
    }
  }
  return indices;
}

TEST(DitherEngines, EveryKernelMatchesPlainErrorDiffusion) {
  struct Size {
    int width, height;
  };
  // Widths of 1 and 2 put most of each wide kernel outside the picture on both sides.
  for (const Size size : {Size{13, 9}, Size{1, 6}, Size{2, 5}, Size{4, 4}, Size{64, 3}}) {
    const Picture picture = RandomPicture(size.width, size.height, 7u * size.width + size.height);
    for (const Kernel& kernel : Kernels()) {
      SCOPED_TRACE(std::string(kernel.name) + " " + std::to_string(size.width) + "x" +
                   std::to_string(size.height));
      // The engine and the reference each get their own lookup, so nothing one lookup keeps passes
      // to the other.
      TNetscapeColorLookup engine_lookup, reference_lookup;
      auto engine = kernel.make(size.width, &engine_lookup);
      EXPECT_EQ(DitherAll(*engine, picture), Reference(kernel, reference_lookup, picture));
      TMonochromeLookup mono_engine, mono_reference;
      auto mono = kernel.make(size.width, &mono_engine);
      EXPECT_EQ(DitherAll(*mono, picture), Reference(kernel, mono_reference, picture));
    }
  }
}

TEST(DitherEngines, FloydSteinbergOnAKnownRow) {
  // Grey 100 under black and white: black (error +100, 700 carried), then
  // 100 + (700 + 8) div 16 = 144 -> white (error -111), then
  // 100 + (-777 + 8) div 16 = 100 - 48 = 52 -> black.
  TMonochromeLookup lookup;
  TFloydSteinbergDitherer engine(3, &lookup);
  const Picture row(1, std::vector<Rgb>(3, Rgb{100, 100, 100}));
  EXPECT_EQ(DitherAll(engine, row), (std::vector<std::vector<int>>{{0, 1, 0}}));
}

TEST(DitherEngines, PaletteColoursSpreadNoError) {
  // Every pixel a web-cube colour: each engine gives what the nearest-colour
  // engine gives.
  std::mt19937 random(3);
  std::uniform_int_distribution<int> level(0, 5);
  Picture picture(7, std::vector<Rgb>(11));
  for (auto& row : picture)
    for (Rgb& p : row) p = {51 * level(random), 51 * level(random), 51 * level(random)};
  TNetscapeColorLookup lookup;
  // The base engine is used directly as the nearest-colour case, with no error spread.
  TDitherEngine nearest(11, &lookup);
  const auto expected = DitherAll(nearest, picture);
  for (const Kernel& kernel : Kernels()) {
    SCOPED_TRACE(kernel.name);
    auto engine = kernel.make(11, &lookup);
    EXPECT_EQ(DitherAll(*engine, picture), expected);
  }
}

// Records what the engine asks, and answers black or white.
class RecordingLookup : public TColorLookup {
 public:
  // Reports two colours and answers as the monochrome lookup while recording every request.
  RecordingLookup() : TColorLookup(2) {}
  int NearestIndex(int red, int green, int blue, int& out_red, int& out_green,
                   int& out_blue) override {
    asked.push_back({red, green, blue});
    return mono.NearestIndex(red, green, blue, out_red, out_green, out_blue);
  }
  std::vector<Rgb> asked;
  TMonochromeLookup mono;
};

TEST(DitherEngines, AdjustedValuesStayInsideTheChannelRange) {
  // Alternating extremes build large errors of both signs.
  Picture picture(12, std::vector<Rgb>(12));
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x)
      picture[y][x] = (x + y) % 3 == 0 ? Rgb{255, 0, 255} : Rgb{0, 255, 0};
  for (const Kernel& kernel : Kernels()) {
    SCOPED_TRACE(kernel.name);
    RecordingLookup lookup;
    auto engine = kernel.make(12, &lookup);
    DitherAll(*engine, picture);
    // 144 requests mean each of the 12 by 12 pixels was asked once.
    ASSERT_EQ(lookup.asked.size(), 144u);
    for (const Rgb& p : lookup.asked) {
      for (int v : {p.r, p.g, p.b}) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 255);
      }
    }
  }
}

TEST(DitherEngines, RowsRunInAlternatingDirections) {
  TMonochromeLookup lookup;
  TDitherEngine nearest(5, &lookup);
  TFloydSteinbergDitherer floyd(5, &lookup);
  TSteveArcheDitherer steve(5, &lookup);
  for (TDitherEngine* engine : {&nearest, static_cast<TDitherEngine*>(&floyd),
                                static_cast<TDitherEngine*>(&steve)}) {
    EXPECT_EQ(engine->Column(), 0);
    EXPECT_EQ(engine->Direction(), 1);
    int r, g, b;
    // After a full forward row of 5 and EndLine, the next row starts at column 4 going left, and
    // one pixel later stands at 3.
    for (int i = 0; i < 5; ++i) engine->DitherPixel(0, 0, 0, r, g, b);
    engine->EndLine();
    EXPECT_EQ(engine->Column(), 4);
    EXPECT_EQ(engine->Direction(), -1);
    engine->DitherPixel(0, 0, 0, r, g, b);
    EXPECT_EQ(engine->Column(), 3);
    for (int i = 0; i < 4; ++i) engine->DitherPixel(0, 0, 0, r, g, b);
    engine->EndLine();
    EXPECT_EQ(engine->Column(), 0);
    EXPECT_EQ(engine->Direction(), 1);
  }
}

TEST(DitherEngines, MidGreyDithersToAPatternButMapsToWhiteWhenNearest) {
  const Picture grey(8, std::vector<Rgb>(8, Rgb{128, 128, 128}));
  TMonochromeLookup lookup;
  TDitherEngine nearest(8, &lookup);
  // Without diffusion, grey 128 is white for every pixel.
  for (const auto& row : DitherAll(nearest, grey))
    for (int index : row) EXPECT_EQ(index, 1);
  TFloydSteinbergDitherer floyd(8, &lookup);
  int black = 0, white = 0;
  for (const auto& row : DitherAll(floyd, grey))
    for (int index : row) (index == 0 ? black : white)++;
  // With Floyd-Steinberg both colours appear, each on more than a quarter of the 64 pixels.
  EXPECT_GT(black, 16);
  EXPECT_GT(white, 16);
}

}  // namespace
