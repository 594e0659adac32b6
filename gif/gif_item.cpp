#include "gif/gif_item.h"

#include <algorithm>
#include <iterator>

#include "gif/gif_image.h"

void TGIFItem::ReportWarning(int severity, const std::string& message) {
  if (image_) image_->ReportWarning(this, severity, message);
}

void TGIFItem::SaveToFile(const std::string& path) {
  TFileStream stream(path, TFileStream::fmCreate);
  SaveToStream(stream);
}

void TGIFItem::LoadFromFile(const std::string& path) {
  TFileStream stream(path, TFileStream::fmOpenRead);
  LoadFromStream(stream);
}

TGIFList::~TGIFList() { ClearItems(); }

int TGIFList::AddItem(std::unique_ptr<TGIFItem> item) {
  items_.push_back(item.release());
  return ItemCount() - 1;
}

void TGIFList::ClearItems() {
  // The list is emptied first: each item detaches itself as it goes, and a
  // search of an empty list keeps freeing linear in the item count.
  std::vector<TGIFItem*> items;
  items.swap(items_);
  for (TGIFItem* item : items) delete item;
}

void TGIFList::DeleteItem(int index) {
  TGIFItem* item = ItemAt(index);
  items_.erase(items_.begin() + index);
  delete item;
}

void TGIFList::DetachItem(TGIFItem* item) {
  // Items usually go from the end, so the search starts there.
  auto it = std::find(items_.rbegin(), items_.rend(), item);
  if (it != items_.rend()) items_.erase(std::next(it).base());
}

void TGIFList::ReportWarning(int severity, const std::string& message) {
  if (image_) image_->ReportWarning(this, severity, message);
}

void TGIFList::SaveToStream(TStream& stream) {
  for (TGIFItem* item : items_) item->SaveToStream(stream);
}
