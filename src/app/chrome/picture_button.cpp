/*
 * A custom button that paints a skin picture, and for two of its three looks a caption, at a size
 * derived from the picture size and the caption's font metrics. Enter, leave and enable changes
 * drive highlighted_, which picks both the picture state and the caption colour and emits
 * hoverChanged. The hint becomes the tool tip only when asked, and it feeds the accessible name
 * and description. FaceButton builds a fixed-size button with the caption drawn on the face
 * picture.
 */
#include "app/chrome/picture_button.h"

#include "app/chrome/palette.h"
#include "app/chrome/skin_picture.h"

#include <QEnterEvent>
#include <QPainter>

#include <algorithm>

namespace tollimar::chrome {
namespace {

constexpr int kCaptionGap = 3;        // between picture and caption beneath it
constexpr int kCaptionPadding = 12;   // left and right of a caption on a face
constexpr int kFaceMinHeight = 24;

}  // namespace

PictureButton::PictureButton(const QString& picture, const QString& caption, const QString& hint,
                             Look look, QWidget* parent)
    : QAbstractButton(parent), look_(look) {
  setFocusPolicy(Qt::TabFocus);
  setCursor(Qt::PointingHandCursor);
  setAttribute(Qt::WA_Hover);
  SetPicture(picture);
  // The caption is set before SetHint, so the accessible texts built there already see it.
  setText(caption);
  SetHint(hint);
}

void PictureButton::SetPicture(const QString& picture) {
  picture_ = picture;
  // The skin's size is read only while no size is set; after the first picture or a SetPictureSize
  // call, changing the picture keeps the current size.
  if (picture_size_.isEmpty()) picture_size_ = SkinPictureSize(picture);
  updateGeometry();
  update();
}

void PictureButton::SetCaption(const QString& caption) {
  setText(caption);
  UpdateAccessibleTexts();
  updateGeometry();
}

void PictureButton::SetHint(const QString& hint) {
  hint_ = hint;
  setToolTip(hint_as_tool_tip_ ? hint_ : QString());
  UpdateAccessibleTexts();
}

void PictureButton::SetHintAsToolTip(bool as_tool_tip) {
  hint_as_tool_tip_ = as_tool_tip;
  setToolTip(hint_as_tool_tip_ ? hint_ : QString());
}

void PictureButton::SetPictureSize(QSize size) {
  picture_size_ = size;
  updateGeometry();
  update();
}

void PictureButton::UpdateAccessibleTexts() {
  // Example: caption "OK" with a hint gives name "OK" and the hint as description; an empty
  // caption makes the hint the name and leaves no description.
  setAccessibleName(text().isEmpty() ? hint_ : text());
  setAccessibleDescription(text().isEmpty() ? QString() : hint_);
}

QSize PictureButton::sizeHint() const {
  const QFontMetrics metrics(font());
  const QSize caption = text().isEmpty() ? QSize() : metrics.size(Qt::TextSingleLine, text());
  switch (look_) {
    case Look::Picture:
      return picture_size_;
    case Look::PictureAboveCaption:
      // Example: a 32×32 picture and a 50×14 caption give 58 wide (caption plus 8) and 32 + 3 + 14
      // = 49 high.
      return {qMax(picture_size_.width(), caption.width() + 8),
              picture_size_.height() + kCaptionGap + caption.height()};
    case Look::CaptionOnPicture:
      // Example: an 80×24 face and a 40×14 caption give max(80, 64) = 80 wide and max(24, 22, 24)
      // = 24 high.
      return {qMax(picture_size_.width(), caption.width() + 2 * kCaptionPadding),
              std::max({picture_size_.height(), caption.height() + 8, kFaceMinHeight})};
  }
  return picture_size_;
}

QRect PictureButton::PictureRect() const {
  switch (look_) {
    case Look::Picture:
    case Look::CaptionOnPicture:
      return rect();
    case Look::PictureAboveCaption: {
      // The picture shrinks, but never grows, to leave room for the gap and one line of caption
      // beneath it.
      const QSize size = picture_size_.boundedTo(
          QSize(width(), height() - kCaptionGap - fontMetrics().height()));
      return {(width() - size.width()) / 2, 0, size.width(), size.height()};
    }
  }
  return rect();
}

QRect PictureButton::CaptionRect() const {
  if (look_ == Look::PictureAboveCaption) {
    const int top = PictureRect().bottom() + 1 + kCaptionGap;
    return {0, top, width(), height() - top};
  }
  return rect();
}

void PictureButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Disabled takes precedence over highlighted.
  const PictureState state = !isEnabled() ? PictureState::Disabled
                             : highlighted_ ? PictureState::Highlighted
                                            : PictureState::Normal;
  // While the button is pressed, the picture and caption both shift down and right by one pixel.
  const QPoint pressed_shift = isDown() ? QPoint(1, 1) : QPoint();
  const QRect picture_rect = PictureRect().translated(pressed_shift);
  painter.drawPixmap(picture_rect.topLeft(),
                     SkinPixmap(picture_, picture_rect.size(), devicePixelRatioF(), state));

  // The Picture look never draws its caption, even when one is set.
  if (!text().isEmpty() && look_ != Look::Picture) {
    const QRgb colour = !isEnabled() ? palette::kDisabledText
                        : highlighted_ ? palette::kWhite
                                       : palette::kSilver;
    painter.setPen(QColor::fromRgb(colour));
    painter.drawText(CaptionRect().translated(pressed_shift), Qt::AlignHCenter | Qt::AlignVCenter,
                     text());
  }
  if (hasFocus()) {
    painter.setPen(QPen(QColor::fromRgb(palette::kOrange), 1, Qt::DotLine));
    // The rectangle is shrunk by one pixel so its right and bottom lines stay inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

void PictureButton::SetHighlighted(bool highlighted) {
  // Setting the current state again repaints nothing and emits no signal.
  if (highlighted_ == highlighted) return;
  highlighted_ = highlighted;
  update();
  emit hoverChanged(highlighted);
}

void PictureButton::enterEvent(QEnterEvent* event) {
  QAbstractButton::enterEvent(event);
  SetHighlighted(true);
}

void PictureButton::leaveEvent(QEvent* event) {
  QAbstractButton::leaveEvent(event);
  SetHighlighted(false);
}

void PictureButton::changeEvent(QEvent* event) {
  QAbstractButton::changeEvent(event);
  // Disabling clears the highlight, so a button disabled under the mouse does not stay lit.
  if (event->type() == QEvent::EnabledChange && !isEnabled()) SetHighlighted(false);
  if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange) update();
}

PictureButton* FaceButton(const QString& name, const QString& caption, QSize size, QWidget* parent) {
  auto* button = new PictureButton(QStringLiteral("button_face"), caption, QString(), PictureButton::Look::CaptionOnPicture,
                                   parent);
  button->setObjectName(name);
  // The fixed size overrides sizeHint, so the caption is centred on a face of exactly this size.
  button->setFixedSize(size);
  return button;
}

}  // namespace tollimar::chrome
