/*
 * Turns an FFmpeg error code into text, using av_strerror on a zeroed fixed buffer.
 */
#include "convert/engine/ffmpeg_handles.h"

extern "C" {
#include <libavutil/error.h>
}

namespace tollimar::engine {

std::string AvErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace tollimar::engine
