/*
 * Reads and writes the extension blocks that stand in front of a frame. Two registries map a label
 * byte, and an eleven-byte application identifier, to a class record; ResolveExtensionClass looks
 * past the "!" to pick the class, following each record's ResolveClass until one returns itself,
 * then rewinds. TGIFExtensionList repeats that for each "!" block, stepping back so the chosen
 * extension reads its block from the introducer on. Graphic control extensions keep the frame's
 * control pointer and transparency flag in step as they are made, changed, loaded and destroyed.
 */
#include "gif/gif_extensions.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>

#include "gif/gif_exception.h"
#include "gif/gif_image.h"
#include "gif/gif_io.h"
#include "gif/gif_sub_image.h"

namespace {

// The ResolveClass of every class that needs no further look at the bytes: returning itself ends
// ResolveExtensionClass's walk.
const TGIFExtensionClass* NamesItself(const TGIFExtensionClass& self, TStream&) { return &self; }

template <class T>
std::unique_ptr<TGIFExtension> Make(TGIFSubImage* frame) {
  return std::make_unique<T>(frame);
}

// Copies exactly eleven bytes and no terminator, so the text must hold at least eleven characters,
// as both identifiers below do.
std::array<uint8_t, 11> Id(const char* text) {
  std::array<uint8_t, 11> id{};
  std::memcpy(id.data(), text, 11);
  return id;
}

struct Registries {
  std::mutex lock;
  std::vector<std::pair<uint8_t, const TGIFExtensionClass*>> labels;
  std::vector<std::pair<std::array<uint8_t, 11>, const TGIFExtensionClass*>> applications;
};

Registries& TheRegistries() {
  // Built once on first use with the four standard labels and two application identifiers, both
  // mapped to the loop class; registrations only append, and the Find functions search from the
  // back, so later entries win over these.
  static Registries* registries = [] {
    auto* r = new Registries;
    r->labels = {{0x01, &TGIFTextExtension::Class()},
                 {0xF9, &TGIFGraphicControlExtension::Class()},
                 {0xFE, &TGIFCommentExtension::Class()},
                 {0xFF, &TGIFApplicationExtension::Class()}};
    r->applications = {{Id("NETSCAPE2.0"), &TGIFAppExtNSLoop::Class()},
                       {Id("ANIMEXTS1.0"), &TGIFAppExtNSLoop::Class()}};
    return r;
  }();
  return *registries;
}

// Follows ResolveClass from class to class until one names itself.
const TGIFExtensionClass* ResolveExtensionClass(TStream& stream) {
  int64_t start = stream.Position();
  const TGIFExtensionClass* cls = nullptr;
  // At end of stream there is no label and the result is null.
  if (auto label = ReadByteOrEnd(stream)) {
    cls = FindExtension(*label);
    while (cls) {
      const TGIFExtensionClass* next = cls->ResolveClass(*cls, stream);
      // Null also ends the walk; the application class, for example, hands over to the class
      // registered for the identifier, which then names itself.
      if (next == cls) break;
      cls = next;
    }
  }
  // Rewound in every case, so the stream stands just behind the "!" again however many bytes the
  // resolvers read.
  stream.SetPosition(start);
  return cls;
}

}  // namespace

void RegisterExtension(uint8_t label, const TGIFExtensionClass& cls) {
  Registries& r = TheRegistries();
  std::lock_guard guard(r.lock);
  r.labels.emplace_back(label, &cls);
}

void RegisterAppExtension(const std::array<uint8_t, 11>& identifier, const TGIFExtensionClass& cls) {
  Registries& r = TheRegistries();
  std::lock_guard guard(r.lock);
  r.applications.emplace_back(identifier, &cls);
}

const TGIFExtensionClass* FindExtension(uint8_t label) {
  Registries& r = TheRegistries();
  std::lock_guard guard(r.lock);
  for (auto it = r.labels.rbegin(); it != r.labels.rend(); ++it)
    if (it->first == label) return it->second;
  return nullptr;
}

const TGIFExtensionClass* FindAppExtension(const uint8_t* identifier) {
  Registries& r = TheRegistries();
  std::lock_guard guard(r.lock);
  for (auto it = r.applications.rbegin(); it != r.applications.rend(); ++it)
    if (std::memcmp(it->first.data(), identifier, 11) == 0) return it->second;
  return nullptr;
}

// ---- common ----

TGIFExtension::TGIFExtension(TGIFSubImage* frame) : TGIFItem(frame ? frame->Image() : nullptr), frame_(frame) {}

TGIFExtension::~TGIFExtension() {
  if (frame_) frame_->Extensions().DetachItem(this);
}

void TGIFExtension::SaveToStream(TStream& stream) {
  uint8_t b[2] = {'!', Label()};
  stream.WriteBuffer(b, 2);
}

void TGIFExtension::LoadFromStream(TStream& stream) {
  uint8_t b[2];
  ReadExact(stream, b, 2);
  // Every subclass's LoadFromStream starts here, so the stream must stand on the introducer, not
  // behind it.
  if (b[0] != '!') throw GIFException(sInvalidExtensionIntroducer);
  if (b[1] != Label()) throw GIFException(sExtensionLabelMismatch);
}

// ---- graphic control ----

const TGIFExtensionClass& TGIFGraphicControlExtension::Class() {
  static const TGIFExtensionClass cls{NamesItself, Make<TGIFGraphicControlExtension>};
  return cls;
}

// The last control extension before a frame is the one that applies to it,
// for every field alike.
TGIFGraphicControlExtension::TGIFGraphicControlExtension(TGIFSubImage* frame) : TGIFExtension(frame) {
  // A frame-less extension stays detached; otherwise the newest one becomes the frame's control
  // extension and transparency is off until its flag is set or loaded.
  if (!frame_) return;
  frame_->SetGraphicControlExtension(this);
  frame_->SetTransparent(false);
}

TGIFGraphicControlExtension::~TGIFGraphicControlExtension() {
  // Only the frame's current control extension hands over. The base destructor has not yet run, so
  // the list still holds this one; the scan skips it and keeps the last other one found.
  if (!frame_ || frame_->GraphicControlExtension() != this) return;
  // The one before it, if any, applies again.
  TGIFGraphicControlExtension* before = nullptr;
  const TGIFExtensionList& list = frame_->Extensions();
  for (int i = 0; i < list.ItemCount(); ++i)
    if (auto* control = dynamic_cast<TGIFGraphicControlExtension*>(list.Extension(i)); control && control != this)
      before = control;
  frame_->SetGraphicControlExtension(before);
  frame_->SetTransparent(before && before->HasTransparency());
}

void TGIFGraphicControlExtension::SetHasTransparency(bool value) {
  // Bit 0 of the packed byte is the transparency flag; only the frame's current control extension
  // passes it on to the frame.
  packed_ = static_cast<uint8_t>(value ? packed_ | 0x01 : packed_ & ~0x01);
  if (frame_ && frame_->GraphicControlExtension() == this) frame_->SetTransparent(value);
}

void TGIFGraphicControlExtension::SetTransparentIndex(int index) {
  if (frame_) {
    const TGIFColorMap& table = frame_->ActiveColorMap();
    // With 16 colours, index 20 warns and becomes 0; with no table any index passes and is cut to
    // its low byte, so 300 is stored as 44.
    if (table.Count() > 0 && index >= table.Count()) {
      ReportWarning(1, GIFString(sInvalidColorIndex));
      index = 0;
    }
  }
  transparent_index_ = static_cast<uint8_t>(index);
}

void TGIFGraphicControlExtension::SetDisposalMethod(int method) {
  // Disposal sits in bits 2 to 4: method 2 sets 0x08, and method 9 is masked to 1, leaving the
  // other bits as they were.
  packed_ = static_cast<uint8_t>((packed_ & ~0x1C) | ((method & 7) << 2));
}

void TGIFGraphicControlExtension::SaveToStream(TStream& stream) {
  // Always the standard block of 4, whatever size the source file gave:
  // readers refuse any other.
  TGIFExtension::SaveToStream(stream);
  // Delay low byte first: 300 is 0x012C, written as 0x2C then 0x01; the last zero ends the
  // sub-blocks.
  uint8_t b[6] = {4, packed_, static_cast<uint8_t>(delay_), static_cast<uint8_t>(delay_ >> 8), transparent_index_, 0};
  stream.WriteBuffer(b, 6);
}

void TGIFGraphicControlExtension::LoadFromStream(TStream& stream) {
  TGIFExtension::LoadFromStream(stream);
  // The block is read by its stored size and the extension up to its zero
  // block, so a block of another size than 4 does not derail the stream.
  uint8_t size = 0;
  // Room for any size byte; a block shorter than 4 leaves the missing fields zero.
  uint8_t b[255] = {};
  if (stream.Read(&size, 1) != 1 || stream.Read(b, size) != size) {
    ReportWarning(1, GIFString(sPrematureEnd));
    return;
  }
  packed_ = b[0];
  delay_ = static_cast<uint16_t>(b[1] | b[2] << 8);
  transparent_index_ = b[3];
  if (frame_ && frame_->GraphicControlExtension() == this) frame_->SetTransparent(HasTransparency());
  if (!SkipSubBlocks(stream)) ReportWarning(1, GIFString(sPrematureEnd));
}

// ---- plain text ----

const TGIFExtensionClass& TGIFTextExtension::Class() {
  static const TGIFExtensionClass cls{NamesItself, Make<TGIFTextExtension>};
  return cls;
}

void TGIFTextExtension::SaveToStream(TStream& stream) {
  TGIFExtension::SaveToStream(stream);
  // The block always holds the twelve grid bytes, whatever size was read.
  WriteByte(stream, 12);
  // grid_[0] holds the size as read, so only bytes 1 to 12 follow the fixed 12.
  stream.WriteBuffer(grid_.data() + 1, grid_.size() - 1);
  WriteTextBlocks(stream, text_);
}

void TGIFTextExtension::LoadFromStream(TStream& stream) {
  TGIFExtension::LoadFromStream(stream);
  // Reads the size byte and twelve more into grid_ as they stand, then the text sub-blocks.
  ReadExact(stream, grid_.data(), grid_.size());
  ReadTextBlocks(stream, text_);
}

// ---- comment ----

const TGIFExtensionClass& TGIFCommentExtension::Class() {
  static const TGIFExtensionClass cls{NamesItself, Make<TGIFCommentExtension>};
  return cls;
}

void TGIFCommentExtension::SaveToStream(TStream& stream) {
  TGIFExtension::SaveToStream(stream);
  // giflib misreads an extension whose first sub-block is the terminator,
  // so an empty comment is written as one block holding a zero byte (read
  // back as one empty line).
  bool empty = true;
  // Empty when every line has size 0, which includes having no lines at all.
  text_.ForEach([&](const char*, size_t size) { empty = empty && size == 0; });
  if (empty) {
    const uint8_t kEmptyBlock[2] = {1, 0};
    stream.WriteBuffer(kEmptyBlock, 2);
  }
  WriteTextBlocks(stream, text_);
}

void TGIFCommentExtension::LoadFromStream(TStream& stream) {
  TGIFExtension::LoadFromStream(stream);
  ReadTextBlocks(stream, text_);
}

// ---- application ----

namespace {

// Size 10: the ten bytes; size 11: the registered class of the identifier.
// Any other size is kept as an unknown application extension, whose reader
// refuses sizes below 10 and skips what lies beyond eleven bytes.
const TGIFExtensionClass* ResolveApplication(const TGIFExtensionClass&, TStream& stream) {
  // The stream is left wherever these reads stop; ResolveExtensionClass rewinds it afterwards.
  auto size = ReadByteOrEnd(stream);
  if (!size) return nullptr;
  uint8_t id[11];
  if (*size == 10) return stream.Read(id, 10) == 10 ? &TGIFUnknownAppExtension::Class() : nullptr;
  if (*size == 11 && stream.Read(id, 11) == 11) {
    const TGIFExtensionClass* found = FindAppExtension(id);
    // An unregistered identifier still reads as an unknown application extension, which keeps its
    // bytes.
    return found ? found : &TGIFUnknownAppExtension::Class();
  }
  return &TGIFUnknownAppExtension::Class();
}

}  // namespace

const TGIFExtensionClass& TGIFApplicationExtension::Class() {
  // The generic application class looks further through ResolveApplication; made directly it gives
  // an unknown application extension.
  static const TGIFExtensionClass cls{ResolveApplication, Make<TGIFUnknownAppExtension>};
  return cls;
}

void TGIFApplicationExtension::SetIdentifier(const std::string& identifier) {
  identifier_.fill(0);
  // Zero-padded and cut at eleven bytes: "LOOP" becomes those four bytes followed by seven zero
  // bytes.
  std::memcpy(identifier_.data(), identifier.data(), std::min<size_t>(11, identifier.size()));
}

void TGIFApplicationExtension::SaveToStream(TStream& stream) {
  TGIFExtension::SaveToStream(stream);
  WriteByte(stream, 11);
  stream.WriteBuffer(identifier_.data(), 11);
  WriteAppData(stream);
}

void TGIFApplicationExtension::LoadFromStream(TStream& stream) {
  TGIFExtension::LoadFromStream(stream);
  uint8_t size;
  ReadExact(stream, &size, 1);
  // Size 10 passes and leaves the last identifier byte zero; sizes from 11 up pass; anything below
  // 10 throws.
  if (size < 11 && size != 10) throw GIFException(sBadAppBlockSize);
  identifier_.fill(0);
  ReadExact(stream, identifier_.data(), std::min<size_t>(size, 11));
  if (size > 11) {
    uint8_t skip[255];
    // A size of 14, for example, skips three bytes after the identifier.
    ReadExact(stream, skip, size - 11u);
  }
  ReadAppData(stream);
}

const TGIFExtensionClass& TGIFUnknownAppExtension::Class() {
  static const TGIFExtensionClass cls{NamesItself, Make<TGIFUnknownAppExtension>};
  return cls;
}

void TGIFUnknownAppExtension::WriteAppData(TStream& stream) {
  // Each kept line goes out as one sub-block behind its length byte, then the zero block.
  blocks_.ForEach([&](const char* block, size_t size) {
    WriteByte(stream, static_cast<uint8_t>(size));
    stream.WriteBuffer(block, size);
  });
  WriteByte(stream, 0);
}

void TGIFUnknownAppExtension::ReadAppData(TStream& stream) {
  std::string gathered;
  char data[255];
  for (auto length = ReadByteOrEnd(stream); length && *length != 0; length = ReadByteOrEnd(stream)) {
    ReadExact(stream, data, *length);
    // One line per sub-block, so WriteAppData restores the same block boundaries.
    TPackedLines::AddLine(gathered, data, *length);
  }
  blocks_.Keep(gathered);
}

const TGIFExtensionClass& TGIFAppExtNSLoop::Class() {
  static const TGIFExtensionClass cls{NamesItself, Make<TGIFAppExtNSLoop>};
  return cls;
}

TGIFAppExtNSLoop::TGIFAppExtNSLoop(TGIFSubImage* frame) : TGIFApplicationExtension(frame) {
  SetIdentifier("NETSCAPE2.0");
}

void TGIFAppExtNSLoop::WriteAppData(TStream& stream) {
  // Sub-block 1 holds the loop count low byte first: 258 is written as 3, 1, 2, 1.
  uint8_t loop[4] = {3, 1, static_cast<uint8_t>(loops_), static_cast<uint8_t>(loops_ >> 8)};
  stream.WriteBuffer(loop, 4);
  // Sub-block 2 carries the four-byte buffer size, low byte first, only when it is nonzero.
  if (buffer_size_ > 0) {
    uint8_t buffer[6] = {5, 2};
    for (int i = 0; i < 4; ++i) buffer[2 + i] = static_cast<uint8_t>(buffer_size_ >> (8 * i));
    stream.WriteBuffer(buffer, 6);
  }
  WriteByte(stream, 0);
}

void TGIFAppExtNSLoop::ReadAppData(TStream& stream) {
  uint8_t data[255];
  for (auto length = ReadByteOrEnd(stream); length && *length != 0; length = ReadByteOrEnd(stream)) {
    auto id = ReadByteOrEnd(stream);
    // End of stream inside a sub-block ends reading without an error.
    if (!id) return;
    int rest = *length - 1;
    // The sub-block id is chosen by its low three bits, so 9 reads as a loop count like 1.
    if ((*id & 7) == 1) {
      if (*length < 3) throw GIFException(sInvalidData);
      ReadExact(stream, data, 2);
      loops_ = static_cast<uint16_t>(data[0] | data[1] << 8);
      rest -= 2;
    } else if ((*id & 7) == 2) {
      if (*length < 5) throw GIFException(sInvalidData);
      ReadExact(stream, data, 4);
      buffer_size_ = uint32_t{data[0]} | uint32_t{data[1]} << 8 | uint32_t{data[2]} << 16 | uint32_t{data[3]} << 24;
      rest -= 4;
    }
    // Whatever is left of the sub-block is skipped: for an unknown id, all its length minus one
    // bytes.
    ReadExact(stream, data, static_cast<size_t>(rest));
  }
}

// ---- the list in front of a frame ----

TGIFExtensionList::TGIFExtensionList(TGIFSubImage* frame)
    : TGIFList(frame ? frame->Image() : nullptr), frame_(frame) {}

void TGIFExtensionList::LoadFromStream(TStream& stream) {
  auto b = ReadByteOrEnd(stream);
  if (!b) return;
  // Extensions run until an image separator "," or a trailer ";"; any other byte warns and stops
  // the loop.
  while (*b != ',' && *b != ';') {
    if (*b != '!') {
      ReportWarning(1, GIFString(sInvalidExtensionIntroducer));
      break;
    }
    const TGIFExtensionClass* cls = ResolveExtensionClass(stream);
    if (!cls) throw GIFException(sUnknownExtension);
    // Steps back onto the "!" so the extension's LoadFromStream checks the introducer and label
    // itself.
    stream.Seek(-1, SeekOrigin::Current);
    std::unique_ptr<TGIFExtension> extension = cls->Create(frame_);
    extension->LoadFromStream(stream);
    AddItem(std::move(extension));
    b = ReadByteOrEnd(stream);
    if (!b) return;
  }
  // Leaves the stream on the byte that stopped the loop, for the caller to read.
  stream.Seek(-1, SeekOrigin::Current);
}
