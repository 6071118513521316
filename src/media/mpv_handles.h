#pragma once

#include <mpv/client.h>
#include <mpv/render.h>

#include <memory>

namespace tollimar::media {

// Owners of libmpv's handles. A player core is shut down and freed in one
// step; after that no callback of it runs any more. A render context must
// go before the core it was made from.
struct MpvCoreDeleter {
  void operator()(mpv_handle* core) const { mpv_terminate_destroy(core); }
};
using MpvCore = std::unique_ptr<mpv_handle, MpvCoreDeleter>;

struct MpvRenderContextDeleter {
  void operator()(mpv_render_context* context) const { mpv_render_context_free(context); }
};
using MpvRenderContext = std::unique_ptr<mpv_render_context, MpvRenderContextDeleter>;

// Memory libmpv hands out (property strings) and nodes it fills.
struct MpvFreeDeleter {
  void operator()(char* text) const { mpv_free(text); }
};
using MpvText = std::unique_ptr<char, MpvFreeDeleter>;

}  // namespace tollimar::media
