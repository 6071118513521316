/*
 * Turns the compiled-in SVG pictures into pixmaps for a given logical size, screen scale and
 * state. SkinPixmap looks in QPixmapCache first and otherwise renders. SkinSource reads the SVG
 * and, for the highlighted state, rewrites its colours in the source text. Render draws it at
 * device resolution, and the disabled state is greyed afterwards from the normal drawing.
 */
#include "app/chrome/skin_picture.h"

#include "app/chrome/chrome_resources.h"
#include "app/chrome/palette.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace tollimar::chrome {
namespace {

// The colours a skin drawing is made of, and what they become highlighted.
constexpr char kDrawnGlyph[] = "#c0c0c0";
constexpr char kDrawnFace[] = "#1d2026";
constexpr char kHighlightedFace[] = "#2c313a";

QString SkinPath(const QString& name) {
  EnsureChromeResources();
  return QStringLiteral(":/skin/") + name + QStringLiteral(".svg");
}

// Highlighting edits the SVG text itself: every exact occurrence of the glyph colour becomes the
// palette's orange, and every exact occurrence of the face colour becomes the lighter face.
// Colours written any other way in the file stay as they are. A missing file gives an empty array.
QByteArray SkinSource(const QString& name, PictureState state) {
  QFile file(SkinPath(name));
  if (!file.open(QIODevice::ReadOnly)) return {};
  QByteArray svg = file.readAll();
  if (state == PictureState::Highlighted) {
    svg.replace(kDrawnGlyph, QColor::fromRgb(palette::kOrange).name().toLatin1());
    svg.replace(kDrawnFace, kHighlightedFace);
  }
  return svg;
}

// Grey, at reduced strength: the look of a control that cannot be used.
QImage Dimmed(QImage image) {
  // The rendered image is premultiplied, and converting it to straight ARGB first lets grey and
  // alpha be changed independently. Example: an opaque white pixel has grey 255, so it becomes
  // grey 127 with alpha 255*3/5 = 153.
  image = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int grey = qGray(line[x]) / 2;
      line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * 3 / 5);
    }
  }
  return image;
}

QPixmap Render(const QString& name, QSize size, qreal dpr, PictureState state) {
  // Drawn in device pixels so it stays sharp: 22x22 logical at dpr 2 renders 44x44, and
  // setDevicePixelRatio below makes it paint as 22x22 again.
  const QSize device_size = (QSizeF(size) * dpr).toSize();
  QImage image(device_size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QSvgRenderer renderer(SkinSource(name, state));
  // An invalid renderer, from a missing or unreadable picture, leaves the image transparent at
  // full size.
  if (renderer.isValid()) {
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(device_size)));
  }
  if (state == PictureState::Disabled) image = Dimmed(image);
  QPixmap pixmap = QPixmap::fromImage(image);
  pixmap.setDevicePixelRatio(dpr);
  return pixmap;
}

}  // namespace

bool SkinPictureExists(const QString& name) { return QFile::exists(SkinPath(name)); }

QSize SkinPictureSize(const QString& name) {
  // Parses the SVG on each call; nothing is cached here.
  const QSvgRenderer renderer(SkinPath(name));
  return renderer.isValid() ? renderer.defaultSize() : QSize();
}

QPixmap SkinPixmap(const QString& name, QSize size, qreal dpr, PictureState state) {
  // An empty size returns a null pixmap and caches nothing.
  if (size.isEmpty()) return {};
  // The key holds every input to Render, so each name, size, scale and state is cached separately;
  // an entry the cache has dropped is simply rendered again.
  const QString key = QStringLiteral("tollimar-skin/%1/%2x%3/%4/%5")
                          .arg(name)
                          .arg(size.width())
                          .arg(size.height())
                          .arg(dpr)
                          .arg(static_cast<int>(state));
  QPixmap pixmap;
  if (QPixmapCache::find(key, &pixmap)) return pixmap;
  pixmap = Render(name, size, dpr, state);
  QPixmapCache::insert(key, pixmap);
  return pixmap;
}

}  // namespace tollimar::chrome
