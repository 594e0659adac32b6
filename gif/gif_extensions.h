#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gif/gif_item.h"
#include "gif/packed_lines.h"

class TGIFSubImage;
class TGIFExtension;

// What the reader needs to know of an extension class: which class really
// reads the bytes behind the label, and how to make one.
struct TGIFExtensionClass {
  // The class for the bytes that follow the label (the stream stands behind
  // the label); itself, another class, or nullptr for none.
  const TGIFExtensionClass* (*ResolveClass)(const TGIFExtensionClass& self, TStream& stream);
  std::unique_ptr<TGIFExtension> (*Create)(TGIFSubImage* frame);
};

// The label registry and the application-identifier registry; later entries
// for the same key win.
void RegisterExtension(uint8_t label, const TGIFExtensionClass& cls);
void RegisterAppExtension(const std::array<uint8_t, 11>& identifier, const TGIFExtensionClass& cls);
const TGIFExtensionClass* FindExtension(uint8_t label);
const TGIFExtensionClass* FindAppExtension(const uint8_t* identifier);

// A block introduced by "!". Every extension needs "89a".
class TGIFExtension : public TGIFItem {
 public:
  explicit TGIFExtension(TGIFSubImage* frame);
  ~TGIFExtension() override;
  TGIFSubImage* SubImage() const { return frame_; }
  virtual uint8_t Label() const = 0;
  int RequiredVersion() const override { return 2; }
  void SaveToStream(TStream& stream) override;
  void LoadFromStream(TStream& stream) override;

 protected:
  TGIFSubImage* frame_;
};

class TGIFGraphicControlExtension : public TGIFExtension {
 public:
  static const TGIFExtensionClass& Class();
  explicit TGIFGraphicControlExtension(TGIFSubImage* frame);
  ~TGIFGraphicControlExtension() override;
  uint8_t Label() const override { return 0xF9; }
  void SaveToStream(TStream& stream) override;
  void LoadFromStream(TStream& stream) override;

  bool HasTransparency() const { return packed_ & 0x01; }
  void SetHasTransparency(bool value);
  uint8_t TransparentIndex() const { return transparent_index_; }
  void SetTransparentIndex(int index);
  uint16_t DelayTime() const { return delay_; }
  void SetDelayTime(uint16_t delay) { delay_ = delay; }
  bool WaitsForInput() const { return packed_ & 0x02; }
  int DisposalMethod() const { return (packed_ >> 2) & 7; }
  void SetDisposalMethod(int method);

 private:
  uint8_t packed_ = 0;
  uint16_t delay_ = 0;
  uint8_t transparent_index_ = 0;
};

class TGIFTextExtension : public TGIFExtension {
 public:
  static const TGIFExtensionClass& Class();
  using TGIFExtension::TGIFExtension;
  uint8_t Label() const override { return 0x01; }
  void SaveToStream(TStream& stream) override;
  void LoadFromStream(TStream& stream) override;
  std::vector<std::string> Text() const { return text_.Lines(); }
  void SetText(const std::vector<std::string>& lines) { text_ = TPackedLines(lines); }
  // Block size (12) and the twelve grid and colour bytes as stored.
  std::array<uint8_t, 13>& GridBytes() { return grid_; }

 private:
  std::array<uint8_t, 13> grid_{12};
  TPackedLines text_;
};

class TGIFCommentExtension : public TGIFExtension {
 public:
  static const TGIFExtensionClass& Class();
  using TGIFExtension::TGIFExtension;
  uint8_t Label() const override { return 0xFE; }
  void SaveToStream(TStream& stream) override;
  void LoadFromStream(TStream& stream) override;
  std::vector<std::string> Text() const { return text_.Lines(); }
  void SetText(const std::vector<std::string>& lines) { text_ = TPackedLines(lines); }

 private:
  TPackedLines text_;
};

class TGIFApplicationExtension : public TGIFExtension {
 public:
  static const TGIFExtensionClass& Class();
  using TGIFExtension::TGIFExtension;
  uint8_t Label() const override { return 0xFF; }
  void SaveToStream(TStream& stream) override;
  void LoadFromStream(TStream& stream) override;
  const std::array<uint8_t, 11>& Identifier() const { return identifier_; }
  void SetIdentifier(const std::string& identifier);

 protected:
  virtual void WriteAppData(TStream& stream) = 0;
  virtual void ReadAppData(TStream& stream) = 0;
  std::array<uint8_t, 11> identifier_{};
};

// An application extension nobody here understands: its sub-blocks pass
// through unchanged.
class TGIFUnknownAppExtension : public TGIFApplicationExtension {
 public:
  static const TGIFExtensionClass& Class();
  using TGIFApplicationExtension::TGIFApplicationExtension;
  std::vector<std::string> Blocks() const { return blocks_.Lines(); }

 protected:
  void WriteAppData(TStream& stream) override;
  void ReadAppData(TStream& stream) override;

 private:
  TPackedLines blocks_;
};

// "NETSCAPE2.0" / "ANIMEXTS1.0": the animation loop count.
class TGIFAppExtNSLoop : public TGIFApplicationExtension {
 public:
  static const TGIFExtensionClass& Class();
  explicit TGIFAppExtNSLoop(TGIFSubImage* frame);
  uint16_t Loops() const { return loops_; }
  void SetLoops(uint16_t loops) { loops_ = loops; }
  uint32_t BufferSize() const { return buffer_size_; }
  void SetBufferSize(uint32_t size) { buffer_size_ = size; }

 protected:
  void WriteAppData(TStream& stream) override;
  void ReadAppData(TStream& stream) override;

 private:
  uint16_t loops_ = 0;
  uint32_t buffer_size_ = 0;
};

// The extensions in front of one frame.
class TGIFExtensionList : public TGIFList {
 public:
  explicit TGIFExtensionList(TGIFSubImage* frame);
  TGIFExtension* Extension(int index) const { return static_cast<TGIFExtension*>(ItemAt(index)); }
  void LoadFromStream(TStream& stream) override;

 private:
  TGIFSubImage* frame_;
};
