#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/persistent.h"
#include "platform/core/streams.h"

class TGIFImage;

// Receives the codec's recoverable problems: the reporting object, the
// severity (1 for everything the stream reader reports) and the text.
using TGIFWarningEvent = std::function<void(TPersistent* sender, int severity, const std::string& message)>;

// Anything that occupies a stretch of a GIF stream.
class TGIFItem : public TPersistent {
 public:
  explicit TGIFItem(TGIFImage* image) : image_(image) {}
  TGIFImage* Image() const { return image_; }

  // 1 for "87a", 2 for "89a".
  virtual int RequiredVersion() const { return 1; }
  virtual void ReportWarning(int severity, const std::string& message);
  virtual void SaveToStream(TStream& stream) = 0;
  virtual void LoadFromStream(TStream& stream) = 0;
  void SaveToFile(const std::string& path);
  void LoadFromFile(const std::string& path);

 protected:
  TGIFImage* image_;
};

// An owned, ordered list of items.
class TGIFList : public TPersistent {
 public:
  explicit TGIFList(TGIFImage* image) : image_(image) {}
  ~TGIFList() override;
  TGIFList(const TGIFList&) = delete;
  TGIFList& operator=(const TGIFList&) = delete;

  TGIFImage* Image() const { return image_; }
  TGIFItem* ItemAt(int index) const { return items_.at(static_cast<size_t>(index)); }
  int ItemCount() const { return static_cast<int>(items_.size()); }
  int AddItem(std::unique_ptr<TGIFItem> item);
  void ClearItems();
  void DeleteItem(int index);
  // Removes the item without freeing it (an item that is being destroyed).
  void DetachItem(TGIFItem* item);

  virtual void ReportWarning(int severity, const std::string& message);
  virtual void SaveToStream(TStream& stream);
  virtual void LoadFromStream(TStream& stream) = 0;

 protected:
  TGIFImage* image_;
  std::vector<TGIFItem*> items_;
};
