/*
 * Maps an encoder name or a codec id to an EncoderChoice. AMR names and ids go to the converter's
 * own speech encoders, and everything else goes to an FFmpeg encoder found by name or id. A lookup
 * by name also checks the media type, and `error` is filled only when nullopt is returned.
 */
#include "convert/engine/encoder_catalog.h"

#include <map>

namespace tollimar::engine {
namespace {

// Returns nullopt for any codec other than AMR narrow or wide band, so EncoderForCodec tries the
// converter's AMR encoders first and falls through to FFmpeg for the rest.
std::optional<EncoderChoice> AmrChoice(AVCodecID id) {
  EncoderChoice choice;
  choice.id = id;
  if (id == AV_CODEC_ID_AMR_NB) {
    choice.kind = EncoderChoice::Kind::AmrNarrow;
    choice.name = "amr_nb";
  } else if (id == AV_CODEC_ID_AMR_WB) {
    choice.kind = EncoderChoice::Kind::AmrWide;
    choice.name = "amr_wb";
  } else {
    return std::nullopt;
  }
  return choice;
}

// Gives the article with the noun, so the message reads "is not a video encoder" or "is not an
// audio encoder"; any type other than video is called audio.
const char* MediaName(AVMediaType type) { return type == AVMEDIA_TYPE_VIDEO ? "a video" : "an audio"; }

}  // namespace

std::optional<EncoderChoice> EncoderByName(const std::string& name, AVMediaType type, std::string* error) {
  static const std::map<std::string, AVCodecID> amr_names = {
      {"libamr_nb", AV_CODEC_ID_AMR_NB},        {"amr_nb", AV_CODEC_ID_AMR_NB},
      {"libopencore_amrnb", AV_CODEC_ID_AMR_NB}, {"libamr_wb", AV_CODEC_ID_AMR_WB},
      {"amr_wb", AV_CODEC_ID_AMR_WB},           {"libvo_amrwbenc", AV_CODEC_ID_AMR_WB}};
  static const std::map<std::string, std::string> renamed = {{"libfaac", "aac"}};

  // AMR names never reach FFmpeg's lookup: they always pick the converter's own encoder, and only
  // for audio.
  if (const auto amr = amr_names.find(name); amr != amr_names.end()) {
    if (type != AVMEDIA_TYPE_AUDIO) {
      *error = "Encoder '" + name + "' is not " + MediaName(type) + " encoder";
      return std::nullopt;
    }
    return AmrChoice(amr->second);
  }
  const auto alias = renamed.find(name);
  // FFmpeg is asked for the mapped name while messages keep the user's name; for example,
  // "libfaac" is looked up as "aac".
  const std::string ffmpeg_name = alias == renamed.end() ? name : alias->second;
  const AVCodec* codec = avcodec_find_encoder_by_name(ffmpeg_name.c_str());
  if (!codec) {
    *error = "Unknown encoder '" + name + "': this FFmpeg has no encoder of that name";
    return std::nullopt;
  }
  if (codec->type != type) {
    *error = "Encoder '" + name + "' is not " + MediaName(type) + " encoder";
    return std::nullopt;
  }
  return EncoderChoice{EncoderChoice::Kind::Ffmpeg, codec, codec->id, codec->name};
}

std::optional<EncoderChoice> EncoderForCodec(AVCodecID id, std::string* error) {
  if (auto amr = AmrChoice(id)) return amr;
  const AVCodec* codec = avcodec_find_encoder(id);
  if (!codec) {
    *error = std::string("No encoder for codec '") + avcodec_get_name(id) + "'";
    return std::nullopt;
  }
  return EncoderChoice{EncoderChoice::Kind::Ffmpeg, codec, codec->id, codec->name};
}

}  // namespace tollimar::engine
