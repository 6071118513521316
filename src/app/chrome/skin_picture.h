#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

namespace tollimar::chrome {

// The program's own pictures: SVG files compiled in from resources/skin/,
// named without folder and extension ("close", "download").
//
// A picture is drawn in one colour scheme: silver (#c0c0c0) for lines and
// glyphs on a dark face (#1d2026). The highlighted picture of a button (under
// the mouse) is the same drawing with orange glyphs on a lighter face; the
// disabled one is grey and dim.
enum class PictureState { Normal, Highlighted, Disabled };

bool SkinPictureExists(const QString& name);

// The size the picture was drawn for (its SVG width and height); empty when
// the picture does not exist.
QSize SkinPictureSize(const QString& name);

// The picture rendered at `size` logical pixels for a screen of `dpr` device
// pixels per logical pixel (crisp at 200%). Rendered pictures are cached.
// A missing picture gives a transparent pixmap of that size.
QPixmap SkinPixmap(const QString& name, QSize size, qreal dpr,
                   PictureState state = PictureState::Normal);

}  // namespace tollimar::chrome
