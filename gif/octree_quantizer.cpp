/*
 * Builds an octree of the colours fed in and folds inner nodes into leaves whenever the leaf count
 * exceeds max_colors_; the leaves' averaged sums become the palette. InsertColor puts each new
 * inner node at the head of its level's reducible_ list, and FoldDeepestNode takes from the
 * deepest non-empty list, so nodes whose colours share the most high bits are merged first.
 */
#include "gif/octree_quantizer.h"

#include "gif/dib.h"

TColorQuantizer::TColorQuantizer(int max_colors, int color_bits)
    : max_colors_(max_colors), color_bits_(color_bits) {}

void TColorQuantizer::FeedBitmap(TDIBReader& reader) {
  const int width = reader.Width();
  for (int row = 0; row < reader.Height(); ++row) {
    FeedRow(static_cast<const uint8_t*>(reader.RowPointer(row)), width);
  }
}

void TColorQuantizer::FeedRow(const uint8_t* bgr, int width) {
  for (int x = 0; x < width; ++x, bgr += 3) {
    InsertColor(bgr[2], bgr[1], bgr[0]);
    // Folds until the leaves fit, or until no inner node is left to fold.
    while (leaf_count_ > max_colors_ && FoldDeepestNode()) {
    }
  }
}

void TColorQuantizer::InsertColor(int red, int green, int blue) {
  std::unique_ptr<TOctreeNode>* slot = &root_;
  for (int level = 0;; ++level) {
    if (!*slot) {
      *slot = std::make_unique<TOctreeNode>();
      TOctreeNode* made = slot->get();
      if (level == color_bits_) {
        made->leaf = true;
        ++leaf_count_;
      } else {
        made->next_reducible = reducible_[level];
        reducible_[level] = made;
      }
    }
    TOctreeNode* node = slot->get();
    if (node->leaf) {
      ++node->pixel_count;
      node->red_sum += red;
      node->green_sum += green;
      node->blue_sum += blue;
      return;
    }
    // Each level reads one bit lower of each channel: at level 0, red 200, green 100 and blue 255
    // give child 1<<2 | 0 | 1 = 5.
    const int shift = 7 - level;
    const int child = (((red >> shift) & 1) << 2) | (((green >> shift) & 1) << 1) |
                      ((blue >> shift) & 1);
    slot = &node->children[child];
  }
}

bool TColorQuantizer::FoldDeepestNode() {
  int level = color_bits_ - 1;
  while (level > 0 && reducible_[level] == nullptr) --level;
  TOctreeNode* node = reducible_[level];
  // Only a root folded into a single leaf leaves nothing to fold.
  if (node == nullptr) return false;
  reducible_[level] = node->next_reducible;
  node->next_reducible = nullptr;
  int children = 0;
  for (auto& child : node->children) {
    if (!child) continue;
    node->pixel_count += child->pixel_count;
    node->red_sum += child->red_sum;
    node->green_sum += child->green_sum;
    node->blue_sum += child->blue_sum;
    child.reset();
    ++children;
  }
  node->leaf = true;
  // The deepest reducible node's children are all leaves, and n of them become one leaf: three
  // children lower the count by two.
  leaf_count_ -= children - 1;
  return true;
}

namespace {

void CollectFrom(const TOctreeNode& node, std::vector<TRGBQuad>& colors) {
  if (node.leaf) {
    TRGBQuad quad;
    // The check guards the division; an average of values up to 255 fits a byte.
    if (node.pixel_count > 0) {
      quad.rgbRed = static_cast<uint8_t>(node.red_sum / node.pixel_count);
      quad.rgbGreen = static_cast<uint8_t>(node.green_sum / node.pixel_count);
      quad.rgbBlue = static_cast<uint8_t>(node.blue_sum / node.pixel_count);
    }
    colors.push_back(quad);
    return;
  }
  for (const auto& child : node.children) {
    if (child) CollectFrom(*child, colors);
  }
}

}  // namespace

std::vector<TRGBQuad> TColorQuantizer::CollectLeafColors() const {
  std::vector<TRGBQuad> colors;
  if (root_) CollectFrom(*root_, colors);
  return colors;
}
