/*
 * Turns one job's input and option list into an OutputPlan and returns null at the first failure,
 * with `error` set. Options are applied in order, then the target preset, then the container is
 * picked from the format option or the file name. A stream is wanted only when it is not disabled,
 * the input has one and the container takes that kind. ChooseEncoder finds each wanted stream's
 * encoder and ContainerHolds checks that the container can carry it. Last, every option left in
 * `extra` must be known to the codec layer, the muxer or a chosen encoder.
 */
#include "convert/engine/output_plan.h"

#include "convert/engine/target_preset.h"

#include <map>
#include <set>

extern "C" {
#include <libavutil/opt.h>
}

namespace tollimar::engine {
namespace {

// Audio containers whose default video codec is PNG hold a cover picture at
// most, never a moving picture.
bool ContainerTakesVideo(const AVOutputFormat* format) {
  return format->video_codec != AV_CODEC_ID_NONE && format->video_codec != AV_CODEC_ID_PNG;
}

bool ContainerTakesAudio(const AVOutputFormat* format) { return format->audio_codec != AV_CODEC_ID_NONE; }

bool ClassHasOption(const AVClass* av_class, const std::string& name) {
  if (!av_class) return false;
  // AV_OPT_SEARCH_FAKE_OBJ lets the search run on a pointer to the class itself, so no codec or
  // format object has to be allocated.
  return av_opt_find(&av_class, name.c_str(), nullptr, 0, AV_OPT_SEARCH_FAKE_OBJ) != nullptr;
}

bool MuxerTakesOption(const AVOutputFormat* format, const std::string& name) {
  // An option passes when the generic format layer knows it or the muxer's private class does.
  return ClassHasOption(avformat_get_class(), name) || ClassHasOption(format->priv_class, name);
}

const AVOutputFormat* ChooseContainer(const OutputSettings& settings, const std::string& file_name,
                                      std::string* error) {
  // A format given by name takes precedence: the file name's extension is not consulted then.
  if (!settings.format.empty()) {
    const AVOutputFormat* format = av_guess_format(settings.format.c_str(), nullptr, nullptr);
    if (!format) *error = "Unknown output format '" + settings.format + "'";
    return format;
  }
  // With no format named, the container is guessed from the file name's extension alone.
  const AVOutputFormat* format = av_guess_format(nullptr, file_name.c_str(), nullptr);
  if (!format) *error = "Cannot tell the output format from the file name '" + file_name + "'";
  return format;
}

// Whether the container can hold the codec. Containers without a codec
// table answer "unknown": they hold their own default codecs and the few
// others they are known to carry; anything else would make a file that
// nothing reads back.
bool ContainerHolds(const AVOutputFormat* format, AVCodecID id) {
  // The query answers 1 for held, 0 for not held and a negative value when the muxer has no table,
  // so only the negative case falls through.
  const int answer = avformat_query_codec(format, id, FF_COMPLIANCE_NORMAL);
  if (answer >= 0) return answer == 1;
  if (id == format->video_codec || id == format->audio_codec) return true;
  static const std::set<AVCodecID> mpeg_program = {
      AV_CODEC_ID_MPEG1VIDEO, AV_CODEC_ID_MPEG2VIDEO, AV_CODEC_ID_H264, AV_CODEC_ID_MP1, AV_CODEC_ID_MP2,
      AV_CODEC_ID_MP3,        AV_CODEC_ID_AC3,        AV_CODEC_ID_DTS,  AV_CODEC_ID_PCM_DVD};
  // Looked up by the muxer's short name; a container not in this table holds nothing beyond its
  // defaults.
  static const std::map<std::string, std::set<AVCodecID>> also_held = {
      {"mpeg", mpeg_program},
      {"vob", mpeg_program},
      {"dvd", mpeg_program},
      {"svcd", mpeg_program},
      {"vcd", mpeg_program},
      {"mpegts",
       {AV_CODEC_ID_MPEG1VIDEO, AV_CODEC_ID_MPEG2VIDEO, AV_CODEC_ID_MPEG4, AV_CODEC_ID_H264, AV_CODEC_ID_HEVC,
        AV_CODEC_ID_MP1, AV_CODEC_ID_MP2, AV_CODEC_ID_MP3, AV_CODEC_ID_AAC, AV_CODEC_ID_AC3, AV_CODEC_ID_EAC3,
        AV_CODEC_ID_DTS, AV_CODEC_ID_OPUS}},
      {"gxf",
       {AV_CODEC_ID_MPEG1VIDEO, AV_CODEC_ID_MPEG2VIDEO, AV_CODEC_ID_MJPEG, AV_CODEC_ID_DVVIDEO,
        AV_CODEC_ID_PCM_S16LE, AV_CODEC_ID_PCM_S24LE, AV_CODEC_ID_AC3}},
      {"swf", {AV_CODEC_ID_FLV1, AV_CODEC_ID_MJPEG, AV_CODEC_ID_MP3}},
      {"mp3", {AV_CODEC_ID_MP1, AV_CODEC_ID_MP2, AV_CODEC_ID_MP3}},
      {"amr", {AV_CODEC_ID_AMR_NB, AV_CODEC_ID_AMR_WB}},
  };
  const auto held = also_held.find(format->name);
  return held != also_held.end() && held->second.count(id) > 0;
}

// The encoder of one stream: the one named, else the container's default.
// A named encoder is checked even when the stream is left out, so a wrong
// name never passes unnoticed.
bool ChooseEncoder(const std::string& named, AVMediaType type, bool wanted, const AVOutputFormat* format,
                   const std::string& file_name, std::optional<EncoderChoice>* choice, std::string* error) {
  // Stays empty when no encoder is named, so the container's default is used below.
  std::optional<EncoderChoice> found;
  if (!named.empty()) {
    // A failed lookup ends planning even when the stream is left out.
    found = EncoderByName(named, type, error);
    if (!found) return false;
  }
  // A stream that is not wanted leaves *choice as it was, which for a new plan is empty.
  if (!wanted) return true;
  if (!found) {
    // av_guess_codec gives the container's default codec of this media type, and EncoderForCodec
    // finds an encoder for it.
    found = EncoderForCodec(av_guess_codec(format, nullptr, file_name.c_str(), nullptr, type), error);
    if (!found) return false;
  }
  // Checked for named and default encoders alike.
  if (!ContainerHolds(format, found->id)) {
    *error = "Container '" + std::string(format->name) + "' cannot hold codec '" + avcodec_get_name(found->id) + "'";
    return false;
  }
  *choice = found;
  return true;
}

// Only names are checked, not values. For example "g" is a generic codec option, so it passes even
// when the output has no video stream.
bool CheckExtraOptions(const OutputPlan& plan, std::string* error) {
  for (const auto& [name, value] : plan.settings.extra) {
    const bool known = ClassHasOption(avcodec_get_class(), name) || MuxerTakesOption(plan.format, name) ||
                       (plan.video && EncoderTakesOption(plan.video->codec, name)) ||
                       (plan.audio && EncoderTakesOption(plan.audio->codec, name));
    if (!known) {
      *error = "Unrecognized option '" + name + "'";
      return false;
    }
  }
  return true;
}

}  // namespace

bool EncoderTakesOption(const AVCodec* codec, const std::string& name) {
  // A null codec answers false even for generic codec options.
  return codec && (ClassHasOption(avcodec_get_class(), name) || ClassHasOption(codec->priv_class, name));
}

std::unique_ptr<OutputPlan> PlanOutput(const InputFile& input, const std::string& file_name,
                                       const OptionList& options, std::string* error) {
  auto plan = std::make_unique<OutputPlan>();
  plan->file_name = file_name;
  OutputSettings& settings = plan->settings;
  // Later values of an option overwrite earlier ones, since each is applied in turn to the same
  // settings.
  for (const auto& [name, value] : options) {
    if (!ApplyOption(settings, name, value, error)) return nullptr;
  }
  // The preset runs after every option, with the norm DecideNorm picks from the settings and the
  // input's format context.
  ApplyTargetPreset(settings, DecideNorm(settings, input.context.get()));

  plan->format = ChooseContainer(settings, file_name, error);
  if (!plan->format) return nullptr;
  // For example, a container that takes no video (or only a PNG cover) leaves video out even when
  // the input has it and nothing disabled it.
  const bool video_wanted = !settings.disable_video && input.video_stream >= 0 && ContainerTakesVideo(plan->format);
  const bool audio_wanted = !settings.disable_audio && input.audio_stream >= 0 && ContainerTakesAudio(plan->format);
  // Video is decided first; when it fails the audio encoder is not looked at.
  if (!ChooseEncoder(settings.video_codec, AVMEDIA_TYPE_VIDEO, video_wanted, plan->format, file_name, &plan->video,
                     error) ||
      !ChooseEncoder(settings.audio_codec, AVMEDIA_TYPE_AUDIO, audio_wanted, plan->format, file_name, &plan->audio,
                     error)) {
    return nullptr;
  }
  // For example, "vn" on an input without audio, or a video-only container for an audio-only
  // input.
  if (!plan->video && !plan->audio) {
    *error = "The output '" + file_name + "' would hold no stream";
    return nullptr;
  }
  if (!CheckExtraOptions(*plan, error)) return nullptr;
  return plan;
}

}  // namespace tollimar::engine
