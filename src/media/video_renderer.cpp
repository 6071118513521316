/*
 * Wraps libmpv's OpenGL render context for one player. Create builds the context from the player's
 * core and a GL function lookup, then registers Updated as libmpv's update callback, passing a
 * FrameNotice shared by the renderer. Updated queues one call onto the receiver's thread, and that
 * call runs on_new_frame. Render draws into a framebuffer object. Freeing context_ in the
 * destructor stops further callbacks before the notice goes.
 */
#include "media/video_renderer.h"

#include "media/media_player.h"

#include <mpv/render_gl.h>

#include <QMetaObject>

namespace tollimar::media {

std::unique_ptr<VideoRenderer> VideoRenderer::Create(MediaPlayer& player, ProcAddressLookup lookup,
                                                     void* lookup_context, QObject* receiver,
                                                     std::function<void()> on_new_frame) {
  // Without a core there is nothing to draw from, so no renderer is made.
  if (!player.Core()) return nullptr;
  mpv_opengl_init_params gl{lookup, lookup_context};
  // A writable array, because libmpv's parameter data pointer is not const.
  char api[] = MPV_RENDER_API_TYPE_OPENGL;
  mpv_render_param params[] = {
      {MPV_RENDER_PARAM_API_TYPE, api},
      {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
      {MPV_RENDER_PARAM_INVALID, nullptr},
  };
  mpv_render_context* context = nullptr;
  // A failed create returns null and leaves nothing to free.
  if (mpv_render_context_create(&context, player.Core(), params) < 0) return nullptr;
  auto notice = std::make_shared<FrameNotice>();
  notice->receiver = receiver;
  notice->on_new_frame = std::move(on_new_frame);
  std::unique_ptr<VideoRenderer> renderer(new VideoRenderer(notice));
  renderer->context_.reset(context);
  // libmpv gets a raw pointer to the notice. notice_ keeps it alive until context_ is freed.
  mpv_render_context_set_update_callback(context, &VideoRenderer::Updated, notice.get());
  return renderer;
}

// Freeing the context waits for a callback in progress and ends them.
VideoRenderer::~VideoRenderer() { context_.reset(); }

// Runs on one of libmpv's threads.
void VideoRenderer::Updated(void* notice) {
  auto* frame = static_cast<FrameNotice*>(notice);
  // exchange(true) merges updates: only the first one after a delivery queues a call, and the rest
  // return. With no receiver nothing is queued.
  if (frame->queued.exchange(true) || !frame->receiver) return;
  // The queued call holds a weak reference: a renderer freed meanwhile
  // drops it.
  QMetaObject::invokeMethod(
      frame->receiver,
      [pending = frame->weak_from_this()] {
        const std::shared_ptr<FrameNotice> notice = pending.lock();
        if (!notice) return;
        // The flag is cleared before on_new_frame runs, so an update arriving during it queues a
        // fresh call.
        notice->queued.store(false);
        if (notice->on_new_frame) notice->on_new_frame();
      },
      Qt::QueuedConnection);
}

void VideoRenderer::Render(int fbo, int width, int height) {
  mpv_opengl_fbo target{fbo, width, height, 0};
  // Flipped, because OpenGL framebuffers put row 0 at the bottom.
  int flip_y = 1;
  mpv_render_param params[] = {
      {MPV_RENDER_PARAM_OPENGL_FBO, &target},
      {MPV_RENDER_PARAM_FLIP_Y, &flip_y},
      {MPV_RENDER_PARAM_INVALID, nullptr},
  };
  mpv_render_context_render(context_.get(), params);
}

}  // namespace tollimar::media
