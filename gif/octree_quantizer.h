#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/colors.h"

class TDIBReader;

struct TOctreeNode {
  bool leaf = false;
  uint32_t pixel_count = 0;
  // 64-bit: a picture of more than 16.8 million bright pixels would
  // overflow 32-bit sums in one leaf.
  uint64_t red_sum = 0, green_sum = 0, blue_sum = 0;
  TOctreeNode* next_reducible = nullptr;
  std::array<std::unique_ptr<TOctreeNode>, 8> children;
};

// Octree colour quantiser: every pixel goes down the tree by the bits of its
// channels, and the deepest, most recently made inner node is folded into a
// leaf whenever the leaves outnumber the colours wanted.
class TColorQuantizer {
 public:
  // color_bits is the tree depth, 1 to 8.
  TColorQuantizer(int max_colors, int color_bits);
  TColorQuantizer(const TColorQuantizer&) = delete;
  TColorQuantizer& operator=(const TColorQuantizer&) = delete;

  // Adds every pixel of the reader's 24-bit rows.
  void FeedBitmap(TDIBReader& reader);
  // Adds one row of blue-green-red pixels.
  void FeedRow(const uint8_t* bgr, int width);
  // The leaf colours, depth first with children in index order.
  std::vector<TRGBQuad> CollectLeafColors() const;
  int LeafCount() const { return leaf_count_; }

 private:
  void InsertColor(int red, int green, int blue);
  bool FoldDeepestNode();

  std::unique_ptr<TOctreeNode> root_;
  int leaf_count_ = 0;
  std::array<TOctreeNode*, 8> reducible_{};
  int max_colors_;
  int color_bits_;
};
