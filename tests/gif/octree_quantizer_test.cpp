#include "gif/octree_quantizer.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <tuple>
#include <vector>

namespace {

std::vector<uint8_t> Row(std::initializer_list<std::array<int, 3>> rgb) {
  std::vector<uint8_t> bgr;
  for (const auto& c : rgb) {
    bgr.push_back(static_cast<uint8_t>(c[2]));
    bgr.push_back(static_cast<uint8_t>(c[1]));
    bgr.push_back(static_cast<uint8_t>(c[0]));
  }
  return bgr;
}

std::vector<std::array<int, 3>> Colors(const TColorQuantizer& quantizer) {
  std::vector<std::array<int, 3>> colors;
  for (const TRGBQuad& q : quantizer.CollectLeafColors())
    colors.push_back({q.rgbRed, q.rgbGreen, q.rgbBlue});
  return colors;
}

TEST(OctreeQuantizer, FewColoursComeBackExactlyInTreeOrder) {
  TColorQuantizer quantizer(256, 8);
  // Tree order follows the channel bits from the top, red before green
  // before blue.
  const auto row = Row({{255, 0, 0}, {0, 0, 255}, {0, 255, 0}, {0, 0, 255}, {1, 0, 0}});
  quantizer.FeedRow(row.data(), 5);
  EXPECT_EQ(quantizer.LeafCount(), 4);
  EXPECT_EQ(Colors(quantizer),
            (std::vector<std::array<int, 3>>{{1, 0, 0}, {0, 0, 255}, {0, 255, 0}, {255, 0, 0}}));
}

TEST(OctreeQuantizer, FoldingAveragesWithIntegerDivision) {
  TColorQuantizer quantizer(1, 8);
  const auto row = Row({{0, 0, 0}, {0, 0, 3}});
  quantizer.FeedRow(row.data(), 2);
  EXPECT_EQ(Colors(quantizer), (std::vector<std::array<int, 3>>{{0, 0, 1}}));
}

TEST(OctreeQuantizer, FoldsTheDeepestNewestNodeEvenWhenThatFreesNoLeaf) {
  // Three colours that part at the top bit: every fold below the root merges
  // a single child, so only folding the root brings the count under 2.
  TColorQuantizer quantizer(2, 8);
  const auto row = Row({{255, 0, 0}, {0, 255, 0}, {0, 0, 255}});
  quantizer.FeedRow(row.data(), 3);
  EXPECT_EQ(Colors(quantizer), (std::vector<std::array<int, 3>>{{85, 85, 85}}));

  // Two of them share the path down to the last level: folding that level
  // joins them and keeps the third.
  TColorQuantizer deep(2, 8);
  const auto close = Row({{200, 0, 0}, {201, 0, 0}, {0, 0, 255}});
  deep.FeedRow(close.data(), 3);
  EXPECT_EQ(Colors(deep), (std::vector<std::array<int, 3>>{{0, 0, 255}, {200, 0, 0}}));
}

TEST(OctreeQuantizer, NeverHoldsMoreLeavesThanColoursWanted) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> channel(0, 255);
  std::vector<uint8_t> row(3 * 5000);
  for (uint8_t& v : row) v = static_cast<uint8_t>(channel(random));
  for (int wanted : {1, 2, 16, 236, 256}) {
    SCOPED_TRACE(wanted);
    TColorQuantizer quantizer(wanted, 8);
    quantizer.FeedRow(row.data(), 5000);
    EXPECT_LE(quantizer.LeafCount(), wanted);
    EXPECT_EQ(static_cast<int>(quantizer.CollectLeafColors().size()), quantizer.LeafCount());
  }
}

TEST(OctreeQuantizer, SumsDoNotOverflowOnHugeUniformAreas) {
  // 17 million white pixels would overflow 32-bit sums in their single leaf.
  TColorQuantizer quantizer(256, 8);
  const std::vector<uint8_t> white(3 * 65536, 255);
  for (int i = 0; i < 260; ++i) quantizer.FeedRow(white.data(), 65536);
  EXPECT_EQ(Colors(quantizer), (std::vector<std::array<int, 3>>{{255, 255, 255}}));
}

}  // namespace
