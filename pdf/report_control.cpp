/*
 * Keeps a tree of layout controls and places aligned children within their parent. Each control
 * sits in its parent's items_ or windows_ list, chosen by windowed_. SetParent, SetBounds,
 * SetAlign and SetVisible make the parent Realign. Realign lays out the visible children by
 * alignment inside a shrinking client rectangle, and aligning_ stops the recursion that its own
 * SetBounds calls would cause.
 */
#include "pdf/report_control.h"

#include <algorithm>

#include "pdf/report_page.h"

TReportControl::TReportControl(bool windowed, int width, int height)
    : bounds_{0, 0, width, height}, windowed_(windowed) {}

TReportControl::~TReportControl() {
  Detach();
  // Children lose their parent pointer so they never detach from a destroyed control.
  for (auto* list : {&items_, &windows_})
    for (TReportControl* child : *list) child->parent_ = nullptr;
}

void TReportControl::Detach() {
  if (parent_ == nullptr) return;
  auto& siblings = windowed_ ? parent_->windows_ : parent_->items_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  TReportControl* old = parent_;
  parent_ = nullptr;
  old->Realign();
}

void TReportControl::SetParent(TReportControl* parent) {
  // Setting the same parent again does nothing, so the control keeps its place in the list.
  if (parent == parent_) return;
  Detach();
  if (parent == nullptr) return;
  parent_ = parent;
  (windowed_ ? parent->windows_ : parent->items_).push_back(this);
  parent->Realign();
}

void TReportControl::SetBounds(int left, int top, int width, int height) {
  // Negative sizes are clamped to 0.
  const TRect bounds = Bounds(left, top, std::max(width, 0), std::max(height, 0));
  if (bounds == bounds_) return;
  const bool resized = bounds.Width() != bounds_.Width() || bounds.Height() != bounds_.Height();
  bounds_ = bounds;
  if (resized) Realign();
  // A move makes the parent realign only for an aligned control; a resize also realigns the
  // control's own children.
  if (align_ != alNone && parent_ != nullptr) parent_->Realign();
}

void TReportControl::SetAlign(TAlign value) {
  if (value == align_) return;
  align_ = value;
  if (parent_ != nullptr) parent_->Realign();
}

void TReportControl::SetVisible(bool value) {
  if (value == visible_) return;
  visible_ = value;
  // Visibility changes only matter to the parent's layout for aligned controls.
  if (align_ != alNone && parent_ != nullptr) parent_->Realign();
}

int TReportControl::ControlCount() const { return static_cast<int>(items_.size() + windows_.size()); }

TReportControl* TReportControl::Controls(int index) const {
  const auto count = static_cast<int>(items_.size());
  // Indexes run over items_ first and then windows_: with 2 items, index 2 is the first window.
  return index < count ? items_[static_cast<size_t>(index)] : windows_[static_cast<size_t>(index - count)];
}

TPRPage* TReportControl::OwnerPage() const {
  for (TReportControl* up = parent_; up != nullptr; up = up->parent_)
    if (auto* page = dynamic_cast<TPRPage*>(up)) return page;
  return nullptr;
}

void TReportControl::AdjustClientRect(TRect&) const {}

namespace {

// The class library's order among controls of one alignment: by position
// from the side they stick to, ties in child order.
bool PlacedBefore(TAlign align, const TReportControl& a, const TReportControl& b) {
  switch (align) {
    case alTop: return a.Top() < b.Top();
    // Bottom-aligned controls whose bottom edge lies lower come first, so they sit nearest the
    // bottom.
    case alBottom: return a.Top() + a.Height() > b.Top() + b.Height();
    case alLeft: return a.Left() < b.Left();
    case alRight: return a.Left() + a.Width() > b.Left() + b.Width();
    default: return false;
  }
}

}  // namespace

void TReportControl::Realign() {
  // The children's SetBounds calls below lead back to this Realign, and the flag turns them away.
  if (aligning_) return;
  aligning_ = true;
  TRect rect{0, 0, Width(), Height()};
  AdjustClientRect(rect);
  // Top and bottom children take the full width first, then left and right share the remaining
  // height, and client children fill what is left.
  for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
    std::vector<TReportControl*> placed;
    for (int i = 0; i < ControlCount(); ++i)
      if (Controls(i)->align_ == align && Controls(i)->visible_) placed.push_back(Controls(i));
    std::stable_sort(placed.begin(), placed.end(),
                     [align](auto* a, auto* b) { return PlacedBefore(align, *a, *b); });
    for (TReportControl* child : placed) {
      const int w = child->Width(), h = child->Height();
      switch (align) {
        case alTop:
          child->SetBounds(rect.Left, rect.Top, rect.Width(), h);
          // Example: in a client 100 high, a top child 20 high gets 0..20 and the next top child
          // starts at 20.
          rect.Top += h;
          break;
        case alBottom:
          child->SetBounds(rect.Left, rect.Bottom - h, rect.Width(), h);
          rect.Bottom -= h;
          break;
        case alLeft:
          child->SetBounds(rect.Left, rect.Top, w, rect.Height());
          rect.Left += w;
          break;
        case alRight:
          child->SetBounds(rect.Right - w, rect.Top, w, rect.Height());
          rect.Right -= w;
          break;
        default:
          // Every client-aligned child gets the same leftover rectangle.
          child->SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
          break;
      }
    }
  }
  aligning_ = false;
}
