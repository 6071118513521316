#pragma once

#include <QOpenGLWidget>

#include <memory>

namespace tollimar::media {

class MediaPlayer;
class VideoRenderer;

// Where libmpv draws the player's pictures (OpenGL). Takes neither mouse
// nor keys: the video area around it handles them.
class PlayerVideoCanvas : public QOpenGLWidget {
  Q_OBJECT

 public:
  // Whether this program can draw with OpenGL here (not on every platform,
  // for example not on the offscreen one).
  static bool Available();

  explicit PlayerVideoCanvas(QWidget* parent = nullptr);
  ~PlayerVideoCanvas() override;

  // The renderer is made once the OpenGL context exists. DetachPlayer()
  // frees it again and must run before the player goes.
  void AttachPlayer(MediaPlayer* player);
  void DetachPlayer();
  bool IsRendering() const { return renderer_ != nullptr; }

 protected:
  void initializeGL() override;
  void paintGL() override;

 private:
  void CreateRenderer();

  MediaPlayer* player_ = nullptr;
  std::unique_ptr<VideoRenderer> renderer_;
};

}  // namespace tollimar::media
