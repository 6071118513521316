#include "convert/engine/output_plan.h"

#include "convert/engine/target_preset.h"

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
  return av_opt_find(&av_class, name.c_str(), nullptr, 0, AV_OPT_SEARCH_FAKE_OBJ) != nullptr;
}

bool MuxerTakesOption(const AVOutputFormat* format, const std::string& name) {
  return ClassHasOption(avformat_get_class(), name) || ClassHasOption(format->priv_class, name);
}

const AVOutputFormat* ChooseContainer(const OutputSettings& settings, const std::string& file_name,
                                      std::string* error) {
  if (!settings.format.empty()) {
    const AVOutputFormat* format = av_guess_format(settings.format.c_str(), nullptr, nullptr);
    if (!format) *error = "Unknown output format '" + settings.format + "'";
    return format;
  }
  const AVOutputFormat* format = av_guess_format(nullptr, file_name.c_str(), nullptr);
  if (!format) *error = "Cannot tell the output format from the file name '" + file_name + "'";
  return format;
}

// The encoder of one stream: the one named, else the container's default.
// A named encoder is checked even when the stream is left out, so a wrong
// name never passes unnoticed.
bool ChooseEncoder(const std::string& named, AVMediaType type, bool wanted, const AVOutputFormat* format,
                   const std::string& file_name, std::optional<EncoderChoice>* choice, std::string* error) {
  std::optional<EncoderChoice> found;
  if (!named.empty()) {
    found = EncoderByName(named, type, error);
    if (!found) return false;
  }
  if (!wanted) return true;
  if (!found) {
    found = EncoderForCodec(av_guess_codec(format, nullptr, file_name.c_str(), nullptr, type), error);
    if (!found) return false;
  }
  if (avformat_query_codec(format, found->id, FF_COMPLIANCE_NORMAL) == 0) {
    *error = "Container '" + std::string(format->name) + "' cannot hold codec '" + avcodec_get_name(found->id) + "'";
    return false;
  }
  *choice = found;
  return true;
}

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
  return codec && (ClassHasOption(avcodec_get_class(), name) || ClassHasOption(codec->priv_class, name));
}

std::unique_ptr<OutputPlan> PlanOutput(const InputFile& input, const std::string& file_name,
                                       const OptionList& options, std::string* error) {
  auto plan = std::make_unique<OutputPlan>();
  plan->file_name = file_name;
  OutputSettings& settings = plan->settings;
  for (const auto& [name, value] : options) {
    if (!ApplyOption(settings, name, value, error)) return nullptr;
  }
  ApplyTargetPreset(settings, DecideNorm(settings, input.context.get()));

  plan->format = ChooseContainer(settings, file_name, error);
  if (!plan->format) return nullptr;
  const bool video_wanted = !settings.disable_video && input.video_stream >= 0 && ContainerTakesVideo(plan->format);
  const bool audio_wanted = !settings.disable_audio && input.audio_stream >= 0 && ContainerTakesAudio(plan->format);
  if (!ChooseEncoder(settings.video_codec, AVMEDIA_TYPE_VIDEO, video_wanted, plan->format, file_name, &plan->video,
                     error) ||
      !ChooseEncoder(settings.audio_codec, AVMEDIA_TYPE_AUDIO, audio_wanted, plan->format, file_name, &plan->audio,
                     error)) {
    return nullptr;
  }
  if (!plan->video && !plan->audio) {
    *error = "The output '" + file_name + "' would hold no stream";
    return nullptr;
  }
  if (!CheckExtraOptions(*plan, error)) return nullptr;
  return plan;
}

}  // namespace tollimar::engine
