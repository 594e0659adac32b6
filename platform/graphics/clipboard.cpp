/*
 * Keeps a process-wide list of clipboard format names, numbered from 0xC000 in the order they are
 * first registered, and moves bytes and pictures between that scheme and Qt's clipboard. A
 * registered number becomes a MIME type that names the format. Reading and writing only work for
 * numbers already registered, because an unknown number gives an empty MIME type and is refused.
 * The name list is shared between threads and guarded by one mutex.
 */
#include "platform/graphics/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QString>
#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/qt_painting.h"

namespace {

// Numbers below this were never registered, so CF_BITMAP (2) has no MIME type here.
constexpr TClipboardFormat kFirstRegistered = 0xC000;

struct Registry {
  std::mutex lock;
  std::vector<std::string> names;  // format kFirstRegistered + i is names[i]
};

// A function-local static is built on its first call, whichever thread makes it.
Registry& Formats() {
  static Registry registry;
  return registry;
}

// Case folding is what makes "MyFormat" and "MYFORMAT" one format.
QString Folded(const std::string& s) { return QString::fromStdString(s).toCaseFolded(); }

QClipboard* SystemClipboard() {
  // Without a QGuiApplication (no application, or only a QCoreApplication) the cast fails and
  // there is no clipboard.
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

const QMimeData* Held() {
  QClipboard* clipboard = SystemClipboard();
  return clipboard ? clipboard->mimeData() : nullptr;
}

}  // namespace

TClipboardFormat RegisterClipboardFormat(const std::string& name) {
  Registry& r = Formats();
  std::lock_guard guard(r.lock);
  const QString wanted = Folded(name);
  auto found = std::find_if(r.names.begin(), r.names.end(), [&](const std::string& n) { return Folded(n) == wanted; });
  // The first spelling is kept: registering "Rich Text" gives 0xC000, and a later "rich text"
  // finds it and also gives 0xC000.
  if (found == r.names.end()) found = r.names.insert(r.names.end(), name);
  return kFirstRegistered + static_cast<TClipboardFormat>(found - r.names.begin());
}

std::string ClipboardMimeType(TClipboardFormat format) {
  Registry& r = Formats();
  std::lock_guard guard(r.lock);
  // With one name registered, 0xC001 gives index 1, which is not below size 1, so the result is
  // "".
  if (format < kFirstRegistered || format - kFirstRegistered >= r.names.size()) return "";
  return "application/x-qt-windows-mime;value=\"" + r.names[format - kFirstRegistered] + "\"";
}

std::optional<std::string> ClipboardData(TClipboardFormat format) {
  const QMimeData* held = Held();
  const QString mime = QString::fromStdString(ClipboardMimeType(format));
  if (!held || mime.isEmpty() || !held->hasFormat(mime)) return std::nullopt;
  const QByteArray bytes = held->data(mime);
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

bool ClipboardBitmap(TBitmap& bitmap) {
  const QMimeData* held = Held();
  if (!held || !held->hasImage()) return false;
  const QImage image = qvariant_cast<QImage>(held->imageData());
  if (image.isNull()) return false;
  CopyImageToBitmap(image, bitmap);
  return true;
}

bool SetClipboardData(TClipboardFormat format, const std::string& bytes, const TBitmap* picture) {
  QClipboard* clipboard = SystemClipboard();
  const QString mime = QString::fromStdString(ClipboardMimeType(format));
  if (!clipboard || mime.isEmpty()) return false;
  auto* data = new QMimeData;  // the clipboard takes it
  data->setData(mime, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
  // The picture travels beside the registered bytes in the same data, so programs that only paste
  // images still get one.
  if (picture && !picture->Empty()) data->setImageData(ImageOfBitmap(*picture));
  // This replaces everything the clipboard held before.
  clipboard->setMimeData(data);
  return true;
}
