#include "convert/engine/target_preset.h"

#include <cmath>

namespace tollimar::engine {

TargetNorm DecideNorm(const OutputSettings& settings, const AVFormatContext* input) {
  if (settings.target_norm != TargetNorm::Auto) return settings.target_norm;
  for (unsigned i = 0; input && i < input->nb_streams; ++i) {
    const AVStream* stream = input->streams[i];
    if (stream->codecpar->codec_type != AVMEDIA_TYPE_VIDEO) continue;
    const AVRational rate = stream->avg_frame_rate.num ? stream->avg_frame_rate : stream->r_frame_rate;
    if (!rate.num || !rate.den) continue;
    const long milli = std::lround(av_q2d(rate) * 1000);
    if (milli == 25000) return TargetNorm::Pal;
    if (milli == 29970 || milli == 23976) return TargetNorm::Ntsc;
  }
  return settings.norm_default;
}

void ApplyTargetPreset(OutputSettings& settings, TargetNorm norm) {
  if (settings.target == TargetKind::None) return;
  const bool pal = norm != TargetNorm::Ntsc;
  settings.frame_rate = pal ? AVRational{25, 1} : AVRational{30000, 1001};
  settings.pix_fmt = AV_PIX_FMT_YUV420P;
  settings.SetExtra("g", pal ? "15" : "18");
  switch (settings.target) {
    case TargetKind::Vcd:
      settings.format = "vcd";
      settings.video_codec = "mpeg1video";
      settings.audio_codec = "mp2";
      settings.width = 352;
      settings.height = pal ? 288 : 240;
      settings.video_bitrate = 1150000;
      settings.SetExtra("maxrate", "1150000");
      settings.SetExtra("minrate", "1150000");
      settings.SetExtra("bufsize", "327680");
      settings.audio_bitrate = 224000;
      settings.sample_rate = 44100;
      settings.channels = 2;
      settings.SetExtra("packetsize", "2324");
      settings.SetExtra("muxrate", "1411200");
      settings.SetExtra("preload", "440000");
      break;
    case TargetKind::Svcd:
      settings.format = "svcd";
      settings.video_codec = "mpeg2video";
      settings.audio_codec = "mp2";
      settings.width = 480;
      settings.height = pal ? 576 : 480;
      settings.video_bitrate = 2040000;
      settings.SetExtra("maxrate", "2516000");
      settings.SetExtra("minrate", "0");
      settings.SetExtra("bufsize", "1835008");
      settings.SetExtra("scan_offset", "1");
      settings.audio_bitrate = 224000;
      settings.sample_rate = 44100;
      settings.SetExtra("packetsize", "2324");
      break;
    case TargetKind::Dvd:
      settings.format = "dvd";
      settings.video_codec = "mpeg2video";
      settings.audio_codec = "ac3";
      settings.width = 720;
      settings.height = pal ? 576 : 480;
      settings.video_bitrate = 6000000;
      settings.SetExtra("maxrate", "9000000");
      settings.SetExtra("minrate", "0");
      settings.SetExtra("bufsize", "1835008");
      settings.SetExtra("packetsize", "2048");
      settings.SetExtra("muxrate", "10080000");
      settings.audio_bitrate = 448000;
      settings.sample_rate = 48000;
      break;
    case TargetKind::None:
      break;
  }
}

}  // namespace tollimar::engine
