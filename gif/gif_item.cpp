#include "gif/gif_item.h"

#include <algorithm>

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
  while (!items_.empty()) DeleteItem(0);
}

void TGIFList::DeleteItem(int index) {
  TGIFItem* item = ItemAt(index);
  items_.erase(items_.begin() + index);
  delete item;
}

void TGIFList::DetachItem(TGIFItem* item) {
  auto it = std::find(items_.begin(), items_.end(), item);
  if (it != items_.end()) items_.erase(it);
}

void TGIFList::ReportWarning(int severity, const std::string& message) {
  if (image_) image_->ReportWarning(this, severity, message);
}

void TGIFList::SaveToStream(TStream& stream) {
  for (TGIFItem* item : items_) item->SaveToStream(stream);
}
