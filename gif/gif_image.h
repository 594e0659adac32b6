#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "gif/gif_header.h"
#include "gif/gif_image_list.h"
#include "gif/gif_item.h"
#include "gif/gif_sub_image.h"

enum class TProgressStage { psStarting, psRunning, psEnding };

// Receives the progress of long operations: stage, per cent, whether to
// redraw now, and the text ("Loading...", "Saving...").
using TGIFProgressEvent =
    std::function<void(TPersistent* sender, TProgressStage stage, int percent, bool redraw_now, const std::string& message)>;

// The encoder used when frames are saved.
enum TGIFCompression : uint8_t { ckLZW = 0, ckRunLength = 1 };

// A whole GIF: the header with the logical screen and global colour table,
// the frames, and the settings that govern writing.
class TGIFImage : public TPersistent {
 public:
  TGIFImage();
  ~TGIFImage() override;
  TGIFImage(const TGIFImage&) = delete;
  TGIFImage& operator=(const TGIFImage&) = delete;

  TGIFHeader& Header() { return header_; }
  TGIFImageList& Images() { return images_; }
  bool Empty() const { return images_.ItemCount() == 0; }
  int Width() const { return header_.Width(); }
  int Height() const { return header_.Height(); }

  TGIFCompression CompressionKind() const { return compression_; }
  void SetCompressionKind(TGIFCompression kind) { compression_ = kind; }

  // The highest version any frame needs (0 without frames).
  int RequiredVersion() const;
  int MaxColorResolution() const;
  int MaxBitsPerPixel() const;
  bool HasTransparentFrame() const;
  // Whether a frame holds pixels (frames may hold only extensions).
  bool HasImageFrame() const;

  void ResetImage();
  // A failed load leaves the stream where it was and passes the failure on.
  void LoadFromStream(TStream& stream);
  void SaveToStream(TStream& stream);
  // Failures name the file.
  void LoadFromFile(const std::string& path);
  void SaveToFile(const std::string& path);

  void ReportWarning(TPersistent* sender, int severity, const std::string& message);
  void Progress(TProgressStage stage, int percent, bool redraw_now, const std::string& message);

  TGIFWarningEvent OnGIFWarning;
  TGIFProgressEvent OnProgress;

 private:
  TGIFImageList images_;
  TGIFHeader header_;
  TGIFCompression compression_ = ckLZW;
};
