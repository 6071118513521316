#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <optional>
#include <string>

namespace tollimar::engine {

// Which encoder makes a stream: one of FFmpeg's, or one of the AMR speech
// encoders the converter carries for the codecs FFmpeg builds lack.
struct EncoderChoice {
  enum class Kind { Ffmpeg, AmrNarrow, AmrWide };
  Kind kind = Kind::Ffmpeg;
  const AVCodec* codec = nullptr;  // for Kind::Ffmpeg
  AVCodecID id = AV_CODEC_ID_NONE;
  std::string name;
};

// The encoder a user names. Older names are mapped to today's: libamr_nb and
// libamr_wb to the AMR encoders, libfaac to FFmpeg's aac. Fails with `error`
// when the encoder exists nowhere or encodes the other kind of media.
std::optional<EncoderChoice> EncoderByName(const std::string& name, AVMediaType type, std::string* error);

// The encoder for a codec, such as a container's default codec.
std::optional<EncoderChoice> EncoderForCodec(AVCodecID id, std::string* error);

}  // namespace tollimar::engine
