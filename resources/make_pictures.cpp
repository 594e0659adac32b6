// Draws the start screen's pictures and writes them as a C++ source of BMP
// files: the background in a German and an English version (620 x 418) and
// the four button pictures (64 x 64, transparent where they keep the colour
// of their bottom-left pixel).
//   make_pictures <output.cpp>
#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "resources/byte_array_source.h"

namespace {

// The calm middle band of the background; the button pictures are drawn on
// it, so their soft edges blend into what lies beneath them.
const QColor kPanel(238, 242, 247);
const QColor kSlate(35, 57, 91);
const QColor kSlateLight(52, 82, 122);
const QColor kSand(200, 162, 90);
const QColor kInk(60, 72, 90);

std::string Bmp(const QImage& image) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
  return buffer.data().toStdString();
}

QImage Background(const QString& subtitle) {
  QImage image(620, 418, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(image.rect(), kPanel);

  // Header: a deep blue band with a mosaic of soft tiles fading to the right.
  QLinearGradient header(0, 0, 0, 100);
  header.setColorAt(0, kSlateLight);
  header.setColorAt(1, kSlate);
  p.fillRect(0, 0, 620, 100, header);
  const QColor tiles[] = {QColor(94, 140, 186), QColor(72, 150, 150), kSand, QColor(176, 106, 96), QColor(130, 160, 200)};
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 14; ++col) {
      const int x = 392 + col * 23 + (row % 2) * 11;
      const int y = 8 + row * 18;
      if (x > 612) continue;
      QColor c = tiles[(row * 3 + col * 7) % 5];
      c.setAlpha(50 + col * 20);
      p.setPen(Qt::NoPen);
      p.setBrush(c);
      p.drawRoundedRect(QRectF(x, y, 19, 14), 3, 3);
    }
  p.setPen(Qt::white);
  QFont title("DejaVu Sans", 26, QFont::Bold);
  title.setPixelSize(34);
  p.setFont(title);
  p.drawText(QRect(30, 14, 300, 44), Qt::AlignLeft | Qt::AlignVCenter, "Mosaikum");
  QFont sub("DejaVu Sans");
  sub.setPixelSize(14);
  p.setFont(sub);
  p.setPen(QColor(205, 218, 235));
  p.drawText(QRect(32, 58, 356, 24), Qt::AlignLeft | Qt::AlignVCenter, subtitle);
  p.fillRect(0, 100, 620, 3, kSand);

  // A thin rule under the buttons, and the footer for the links.
  p.fillRect(30, 240, 560, 1, QColor(205, 214, 226));
  p.fillRect(0, 372, 620, 2, kSand);
  p.fillRect(0, 374, 620, 44, kSlate);
  return image;
}

// A 64 x 64 picture on the panel colour.
template <typename Draw>
QImage Icon(Draw draw) {
  QImage image(64, 64, QImage::Format_RGB32);
  image.fill(kPanel);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  draw(p);
  p.end();
  image.setPixelColor(0, 63, kPanel);  // the transparent colour
  return image;
}

// A small landscape: sky, sun and two hills, inside the rectangle.
void Landscape(QPainter& p, const QRectF& r) {
  p.save();
  p.setClipRect(r);
  p.fillRect(r, QColor(150, 196, 230));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(244, 200, 90));
  p.drawEllipse(QPointF(r.right() - r.width() * 0.25, r.top() + r.height() * 0.3), r.height() * 0.14, r.height() * 0.14);
  QPainterPath hills;
  hills.moveTo(r.left(), r.bottom());
  hills.lineTo(r.left(), r.top() + r.height() * 0.7);
  hills.quadTo(r.left() + r.width() * 0.3, r.top() + r.height() * 0.35, r.left() + r.width() * 0.6, r.top() + r.height() * 0.72);
  hills.quadTo(r.left() + r.width() * 0.8, r.top() + r.height() * 0.55, r.right(), r.top() + r.height() * 0.68);
  hills.lineTo(r.right(), r.bottom());
  p.setBrush(QColor(92, 150, 110));
  p.drawPath(hills);
  p.restore();
}

QImage PdfIcon() {
  return Icon([](QPainter& p) {
    QPainterPath page;
    page.moveTo(14, 4);
    page.lineTo(40, 4);
    page.lineTo(52, 16);
    page.lineTo(52, 60);
    page.lineTo(14, 60);
    page.closeSubpath();
    p.setPen(QPen(kInk, 1.6));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.setBrush(QColor(214, 222, 232));
    p.drawPolygon(QPolygonF({QPointF(40, 4), QPointF(40, 16), QPointF(52, 16)}));
    Landscape(p, QRectF(19, 20, 28, 20));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(181, 68, 60));
    p.drawRoundedRect(QRectF(19, 45, 28, 9), 2, 2);
  });
}

QImage MailIcon() {
  return Icon([](QPainter& p) {
    p.setPen(QPen(kInk, 1.4));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(20, 6, 26, 28));
    Landscape(p, QRectF(23, 9, 20, 14));
    p.setPen(QPen(kInk, 1.6));
    p.setBrush(QColor(250, 246, 236));
    p.drawRoundedRect(QRectF(6, 24, 52, 34), 3, 3);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(7, 25), QPointF(32, 44), QPointF(57, 25)}));
    p.setPen(QPen(kSand, 3));
    p.drawLine(QPointF(9, 54), QPointF(55, 54));
  });
}

QImage LanguageIcon() {
  return Icon([](QPainter& p) {
    const QPointF c(32, 32);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(72, 128, 170));
    p.drawEllipse(c, 25, 25);
    p.setPen(QPen(QColor(230, 240, 248), 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 11, 25);
    p.drawLine(QPointF(32, 7), QPointF(32, 57));
    p.drawLine(QPointF(7, 32), QPointF(57, 32));
    p.drawLine(QPointF(11, 20), QPointF(53, 20));
    p.drawLine(QPointF(11, 44), QPointF(53, 44));
    p.setPen(QPen(kInk, 1.6));
    p.drawEllipse(c, 25, 25);
  });
}

QImage ExitIcon() {
  return Icon([](QPainter& p) {
    const QColor red(181, 68, 60);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 236, 234));
    p.drawEllipse(QPointF(32, 32), 26, 26);
    QPen pen(red, 5, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(16, 16, 32, 32), 120 * 16, 300 * 16);
    p.drawLine(QPointF(32, 11), QPointF(32, 31));
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_pictures <output.cpp>\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const std::vector<std::pair<std::string, QImage>> pictures = {
      {"START_GER", Background(QString::fromUtf8("Galerien für das Web, für E-Mail und als PDF"))},
      {"START_ENG", Background("Galleries for the web, for e-mail and as PDF")},
      {"START_PDF", PdfIcon()},
      {"START_MAIL", MailIcon()},
      {"START_LANGUAGE", LanguageIcon()},
      {"START_EXIT", ExitIcon()},
  };
  std::ofstream out(argv[1], std::ios::binary);
  out << "// Made by resources/make_pictures.cpp; do not edit.\n#include \"resources/window_pictures.h\"\n\nnamespace {\n";
  for (size_t i = 0; i < pictures.size(); ++i) WriteByteArray(out, "kPicture" + std::to_string(i), Bmp(pictures[i].second));
  out << "}  // namespace\n\nstd::string_view WindowPicture(std::string_view name) {\n";
  for (size_t i = 0; i < pictures.size(); ++i)
    out << "  if (name == \"" << pictures[i].first << "\") return {reinterpret_cast<const char*>(kPicture" << i
        << "), sizeof kPicture" << i << "};\n";
  out << "  return {};\n}\n";
  return out ? 0 : 1;
}
