#pragma once

#include <QWidget>

class QLabel;

namespace tollimar::media {

class MediaPlayer;
class PlayerVideoCanvas;

// The black area the player's pictures are shown in (letter-boxed), with
// the file name over its top left corner. The pictures are drawn by an
// OpenGL canvas filling it where OpenGL is available. A double click and
// any key are reported to the window (full screen in and out); presses
// never move the window.
class PlayerVideoArea : public QWidget {
  Q_OBJECT

 public:
  explicit PlayerVideoArea(QWidget* parent = nullptr);

  // The player whose pictures are drawn. DetachPlayer() must run before
  // the player goes.
  void AttachPlayer(MediaPlayer* player);
  void DetachPlayer();
  // Pictures are being drawn (false without OpenGL).
  bool IsRendering() const;

  QLabel* StaticText_FileName() const { return file_name_; }

 signals:
  void doubleClicked();
  void keyPressed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  PlayerVideoCanvas* canvas_ = nullptr;
  QLabel* file_name_;
};

}  // namespace tollimar::media
