/*
 * Picks PAL or NTSC for a disc target and writes the matching vcd, svcd or dvd preset into the
 * output settings. DecideNorm returns a norm the settings fix. Otherwise it takes the first video
 * stream whose rate is exactly PAL or NTSC, and falls back to the settings' default.
 * ApplyTargetPreset finds the row for settings.target and overwrites format, codecs, size, rate,
 * pixel format, bitrates, sample rate and extra options, and the norm picks height, rate and group
 * of pictures. A caller gets the norm from DecideNorm first and passes it in.
 */
#include "convert/engine/target_preset.h"

#include <cmath>

namespace tollimar::engine {

TargetNorm DecideNorm(const OutputSettings& settings, const AVFormatContext* input) {
  if (settings.target_norm != TargetNorm::Auto) return settings.target_norm;
  for (unsigned i = 0; input && i < input->nb_streams; ++i) {
    const AVStream* stream = input->streams[i];
    if (stream->codecpar->codec_type != AVMEDIA_TYPE_VIDEO) continue;
    // avg_frame_rate is preferred, and r_frame_rate is used when the average is unknown (numerator
    // 0).
    const AVRational rate = stream->avg_frame_rate.num ? stream->avg_frame_rate : stream->r_frame_rate;
    if (!rate.num || !rate.den) continue;
    // Rounding to thousandths matches rates given as fractions: 30000/1001 gives 29970, 24000/1001
    // gives 23976 and 25/1 gives 25000.
    const long milli = std::lround(av_q2d(rate) * 1000);
    if (milli == 25000) return TargetNorm::Pal;
    // A video stream with any other rate decides nothing, and the loop goes on to the next stream.
    if (milli == 29970 || milli == 23976) return TargetNorm::Ntsc;
  }
  return settings.norm_default;
}

namespace {

// FFmpeg's target presets: one row per disc type, PAL and NTSC differing
// only in picture height, frame rate and group of pictures.
struct TargetPreset {
  TargetKind kind;
  const char* format;
  const char* video_codec;
  const char* audio_codec;
  int width;
  int pal_height;
  int ntsc_height;
  int64_t video_bitrate;
  int64_t audio_bitrate;
  int sample_rate;
  int channels;  // 0: the input's
  OptionList extra;
};

const std::vector<TargetPreset>& TargetPresets() {
  // The table is built once, on the first call.
  static const std::vector<TargetPreset> presets = {
      {TargetKind::Vcd, "vcd", "mpeg1video", "mp2", 352, 288, 240, 1150000, 224000, 44100, 2,
       {{"maxrate", "1150000"}, {"minrate", "1150000"}, {"bufsize", "327680"}, {"packetsize", "2324"},
        {"muxrate", "1411200"}, {"preload", "440000"}}},
      {TargetKind::Svcd, "svcd", "mpeg2video", "mp2", 480, 576, 480, 2040000, 224000, 44100, 0,
       {{"maxrate", "2516000"}, {"minrate", "0"}, {"bufsize", "1835008"}, {"scan_offset", "1"},
        {"packetsize", "2324"}}},
      {TargetKind::Dvd, "dvd", "mpeg2video", "ac3", 720, 576, 480, 6000000, 448000, 48000, 0,
       {{"maxrate", "9000000"}, {"minrate", "0"}, {"bufsize", "1835008"}, {"packetsize", "2048"},
        {"muxrate", "10080000"}}},
  };
  return presets;
}

}  // namespace

void ApplyTargetPreset(OutputSettings& settings, TargetNorm norm) {
  for (const TargetPreset& preset : TargetPresets()) {
    // A target with no row leaves the settings untouched.
    if (preset.kind != settings.target) continue;
    // Every norm but Ntsc counts as PAL here, including Auto.
    const bool pal = norm != TargetNorm::Ntsc;
    settings.format = preset.format;
    settings.video_codec = preset.video_codec;
    settings.audio_codec = preset.audio_codec;
    settings.width = preset.width;
    settings.height = pal ? preset.pal_height : preset.ntsc_height;
    // 30000/1001 is the exact NTSC rate of 29.97 frames per second.
    settings.frame_rate = pal ? AVRational{25, 1} : AVRational{30000, 1001};
    settings.pix_fmt = AV_PIX_FMT_YUV420P;
    settings.video_bitrate = preset.video_bitrate;
    settings.audio_bitrate = preset.audio_bitrate;
    settings.sample_rate = preset.sample_rate;
    // Only the VCD row fixes the channel count; the others keep settings.channels.
    if (preset.channels > 0) settings.channels = preset.channels;
    // The group of pictures is set before the row's extras, so an extra named g would override it.
    settings.SetExtra("g", pal ? "15" : "18");
    for (const auto& [name, value] : preset.extra) settings.SetExtra(name, value);
  }
}

}  // namespace tollimar::engine
