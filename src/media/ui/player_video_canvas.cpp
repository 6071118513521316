/*
 * Shows the player's pictures in an OpenGL child widget. A VideoRenderer is made for the attached
 * player once the widget has a context: in AttachPlayer if context() already exists, otherwise in
 * initializeGL at first show. The renderer's new-frame callback calls update(), which schedules
 * paintGL. paintGL renders into the widget's framebuffer at device-pixel size, or clears to black
 * while no renderer exists. The renderer is made and freed with the context current.
 */
#include "media/ui/player_video_canvas.h"

#include "app/chrome/palette.h"
#include "media/media_player.h"
#include "media/video_renderer.h"

#include <QColor>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace tollimar::media {
namespace {

// libmpv passes its lookup context, which is unused here. Names are resolved through whichever
// context is current; CreateRenderer makes this widget's context current first.
void* LookUpGlFunction(void* /*lookup_context*/, const char* name) {
  QOpenGLContext* context = QOpenGLContext::currentContext();
  return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}

}  // namespace

bool PlayerVideoCanvas::Available() {
  // The probe context is created once and the answer is kept for all later calls. It is freed when
  // the lambda returns.
  static const bool available = [] {
    QOpenGLContext probe;
    return probe.create();
  }();
  return available;
}

PlayerVideoCanvas::PlayerVideoCanvas(QWidget* parent) : QOpenGLWidget(parent) {
  setObjectName(QStringLiteral("VideoCanvas"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
}

PlayerVideoCanvas::~PlayerVideoCanvas() { DetachPlayer(); }

void PlayerVideoCanvas::AttachPlayer(MediaPlayer* player) {
  // Detaching first frees any renderer made for an earlier player.
  DetachPlayer();
  player_ = player;
  // Before the first show there is no context yet, so initializeGL makes the renderer instead.
  if (player_ && context()) CreateRenderer();
}

void PlayerVideoCanvas::DetachPlayer() {
  if (renderer_) {
    // libmpv frees its OpenGL objects with the context current.
    makeCurrent();
    renderer_.reset();
    doneCurrent();
  }
  player_ = nullptr;
}

void PlayerVideoCanvas::initializeGL() {
  if (player_ && !renderer_) CreateRenderer();
}

void PlayerVideoCanvas::CreateRenderer() {
  makeCurrent();
  renderer_ = VideoRenderer::Create(*player_, &LookUpGlFunction, nullptr, this, [this] { update(); });
  doneCurrent();
}

void PlayerVideoCanvas::paintGL() {
  if (renderer_) {
    const qreal scale = devicePixelRatioF();
    // Sizes are in device pixels. For example, a 640x480 widget at ratio 1.5 renders at 960x720.
    renderer_->Render(static_cast<int>(defaultFramebufferObject()), static_cast<int>(width() * scale),
                      static_cast<int>(height() * scale));
    return;
  }
  const QColor black = QColor::fromRgb(chrome::palette::kBlack);
  QOpenGLFunctions* gl = context()->functions();
  gl->glClearColor(black.redF(), black.greenF(), black.blueF(), 1);
  gl->glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace tollimar::media
