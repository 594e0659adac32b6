#include "platform/graphics/metafile_svg.h"

#include <clocale>
#include <cstdlib>
#include <memory>

#include <locale.h>

#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>

#include "platform/core/exceptions.h"

namespace {

[[noreturn]] void Bad(const char* why) { throw EInvalidGraphic(std::string("Invalid metafile: ") + why); }

// Both renderers print SVG numbers with printf, which follows the locale: a
// German locale would write "19,2". This thread uses the C locale meanwhile.
class CLocaleScope {
 public:
  CLocaleScope() : c_(newlocale(LC_ALL_MASK, "C", nullptr)), old_(c_ ? uselocale(c_) : nullptr) {}
  ~CLocaleScope() {
    if (c_) {
      uselocale(old_);
      freelocale(c_);
    }
  }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t c_;
  locale_t old_;
};

// A libwmf session over the metafile's bytes, rendering to SVG in memory.
class WmfSession {
 public:
  explicit WmfSession(const std::string& data) : bytes_(data) {
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    const unsigned long flags =
        WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&api_, flags, &options) != wmf_E_None) {
      api_ = nullptr;  // freed by the library on failure
      Bad("the renderer could not start");
    }
    try {
      Open();
    } catch (...) {
      wmf_api_destroy(api_);  // no destructor runs for a session never made
      throw;
    }
  }
  ~WmfSession() {
    if (api_) wmf_api_destroy(api_);
  }
  WmfSession(const WmfSession&) = delete;
  WmfSession& operator=(const WmfSession&) = delete;

  void DisplaySize(int& width, int& height) {
    unsigned int w = 0, h = 0;
    if (wmf_display_size(api_, &w, &h, 96, 96) != wmf_E_None) Bad("the size cannot be measured");
    width = static_cast<int>(w);
    height = static_cast<int>(h);
  }

  std::string Svg() {
    wmf_svg_t* device = WMF_SVG_GetData(api_);
    device->out = wmf_stream_create(api_, nullptr);
    device->bbox = bbox_;
    unsigned int w = 0, h = 0;
    wmf_display_size(api_, &w, &h, 96, 96);
    device->width = w;
    device->height = h;
    const wmf_error_t played = wmf_play(api_, 0, &bbox_);
    char* buffer = nullptr;
    unsigned long length = 0;
    wmf_stream_destroy(api_, device->out, &buffer, &length);
    device->out = nullptr;
    std::string svg = buffer ? std::string(buffer, length) : std::string();
    wmf_free(api_, buffer);
    if (played != wmf_E_None || svg.empty()) Bad("the records cannot be drawn");
    return svg;
  }

 private:
  void Open() {
    // The renderer only reads the bytes it is given.
    auto* bytes = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes_.data()));
    if (wmf_mem_open(api_, bytes, static_cast<long>(bytes_.size())) != wmf_E_None)
      Bad("the file cannot be opened");
    if (wmf_scan(api_, 0, &bbox_) != wmf_E_None) Bad("the records cannot be read");
    // A placeable file's box is the picture's frame, as the window system
    // plays it; the renderer's own box would only hug what is drawn. The
    // renderer works in points.
    const wmfPlaceableMetaHeader* box = api_->File->pmh;
    if (api_->File->placeable && box && box->Inch > 0) {
      const float scale = 72.0f / box->Inch;
      bbox_.TL.x = box->Left * scale;
      bbox_.TL.y = box->Top * scale;
      bbox_.BR.x = box->Right * scale;
      bbox_.BR.y = box->Bottom * scale;
    }
  }

  const std::string& bytes_;
  wmfAPI* api_ = nullptr;
  wmfD_Rect bbox_{};
};

}  // namespace

std::string EmfToSvg(std::string& data, int width, int height) {
  const size_t size = data.size();
  data.append(kEmfZeroTail, '\0');
  struct Untail {
    std::string& data;
    size_t size;
    ~Untail() { data.resize(size); }
  } untail{data, size};
  generatorOptions options{};
  char space[] = "";
  options.nameSpace = space;
  options.svgDelimiter = true;
  options.imgWidth = width;
  options.imgHeight = height;
  char* out = nullptr;
  size_t length = 0;
  CLocaleScope c_locale;
  const int ok = emf2svg(data.data(), size, &out, &length, &options);
  std::unique_ptr<char, decltype(&std::free)> owned(out, &std::free);
  if (!ok || !out) Bad("the records cannot be drawn");
  return std::string(out, length);
}

std::string WmfToSvg(const std::string& data) {
  CLocaleScope c_locale;
  return WmfSession(data).Svg();
}

void WmfDisplaySize(const std::string& data, int& width, int& height) {
  CLocaleScope c_locale;
  WmfSession(data).DisplaySize(width, height);
}
