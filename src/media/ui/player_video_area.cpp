/*
 * Provides the black backdrop of the player. When OpenGL is available it holds a PlayerVideoCanvas
 * sized to its whole area, and passes the player's attach and detach on to it; otherwise only
 * black is painted and IsRendering stays false. The file-name label is created after the canvas,
 * so it stacks above it, and lets mouse events through. Presses take focus and are accepted so
 * they do not reach the parent. A left double click and any key are turned into signals.
 */
#include "media/ui/player_video_area.h"

#include "app/chrome/palette.h"
#include "media/ui/player_video_canvas.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace tollimar::media {

PlayerVideoArea::PlayerVideoArea(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("VideoWindow"));
  setAccessibleName(QStringLiteral("Video"));
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(160, 120);

  // Without OpenGL, canvas_ stays null and every canvas call below is skipped.
  if (PlayerVideoCanvas::Available()) canvas_ = new PlayerVideoCanvas(this);

  file_name_ = new QLabel(this);
  file_name_->setObjectName(QStringLiteral("StaticText_FileName"));
  file_name_->setAccessibleName(QStringLiteral("File name"));
  file_name_->setAttribute(Qt::WA_TransparentForMouseEvents);
  file_name_->move(8, 6);
  file_name_->hide();
}

void PlayerVideoArea::AttachPlayer(MediaPlayer* player) {
  if (canvas_) canvas_->AttachPlayer(player);
}

void PlayerVideoArea::DetachPlayer() {
  if (canvas_) canvas_->DetachPlayer();
}

bool PlayerVideoArea::IsRendering() const { return canvas_ && canvas_->IsRendering(); }

void PlayerVideoArea::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor::fromRgb(chrome::palette::kBlack));
}

void PlayerVideoArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Keeps the canvas covering the whole area at every resize.
  if (canvas_) canvas_->setGeometry(rect());
}

void PlayerVideoArea::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  event->accept();
}

void PlayerVideoArea::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  // Only the left button toggles full screen; other double clicks are still accepted and go no
  // further.
  if (event->button() == Qt::LeftButton) emit doubleClicked();
}

void PlayerVideoArea::keyPressEvent(QKeyEvent* event) {
  event->accept();
  emit keyPressed();
}

}  // namespace tollimar::media
