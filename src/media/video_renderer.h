#pragma once

#include "media/mpv_handles.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

namespace tollimar::media {

class MediaPlayer;

// Draws a player's pictures with OpenGL into a framebuffer the window owns
// (libmpv's render API). Made, used and freed while the window's OpenGL
// context is current, and freed before the player. libmpv tells of a new
// picture on its own thread; that only queues `on_new_frame` for the
// receiver's thread, once until it ran.
class VideoRenderer {
 public:
  using ProcAddressLookup = void* (*)(void* lookup_context, const char* name);

  // Null when the player has no core or libmpv cannot draw with this
  // OpenGL context.
  static std::unique_ptr<VideoRenderer> Create(MediaPlayer& player, ProcAddressLookup lookup,
                                               void* lookup_context, QObject* receiver,
                                               std::function<void()> on_new_frame);
  ~VideoRenderer();
  VideoRenderer(const VideoRenderer&) = delete;
  VideoRenderer& operator=(const VideoRenderer&) = delete;

  // Draws the current picture, letter-boxed on black, into framebuffer
  // `fbo` of `width` x `height` device pixels.
  void Render(int fbo, int width, int height);

 private:
  // What libmpv's callback reaches. Shared with the queued calls, so one
  // that runs after the renderer is gone finds the notice cleared.
  struct FrameNotice : std::enable_shared_from_this<FrameNotice> {
    QObject* receiver;  // outlives the renderer
    std::function<void()> on_new_frame;
    std::atomic<bool> queued{false};
  };

  explicit VideoRenderer(std::shared_ptr<FrameNotice> notice) : notice_(std::move(notice)) {}
  static void Updated(void* notice);

  std::shared_ptr<FrameNotice> notice_;
  MpvRenderContext context_;  // last: freed first, so no callback outlives the notice
};

}  // namespace tollimar::media
