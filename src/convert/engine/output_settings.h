#pragma once

extern "C" {
#include <libavutil/pixfmt.h>
#include <libavutil/rational.h>
#include <libavutil/samplefmt.h>
}

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tollimar::engine {

using OptionList = std::vector<std::pair<std::string, std::string>>;

enum class TargetKind { None, Vcd, Svcd, Dvd };
enum class TargetNorm { Auto, Pal, Ntsc };

// The output side of one job as the transcoder options left it. Values that
// were never given keep their "not set" state so the container's and the
// encoder's defaults hold.
struct OutputSettings {
  std::string format;           // f
  std::string audio_codec;      // acodec
  bool disable_audio = false;   // an
  int volume = -1;              // vol, 256 = unchanged
  int channels = -1;            // ac
  int sample_rate = -1;         // ar
  int64_t audio_bitrate = -1;   // ab
  int audio_sync = 0;           // async
  std::string video_codec;      // vcodec
  bool disable_video = false;   // vn
  AVRational frame_rate{0, 0};  // r
  int width = 0;                // s
  int height = 0;
  AVRational aspect{0, 0};      // aspect (display aspect ratio)
  int64_t video_bitrate = -1;   // b
  AVPixelFormat pix_fmt = AV_PIX_FMT_NONE;
  AVSampleFormat sample_fmt = AV_SAMPLE_FMT_NONE;
  TargetKind target = TargetKind::None;
  TargetNorm target_norm = TargetNorm::Auto;
  TargetNorm norm_default = TargetNorm::Pal;  // decides when "auto" cannot
  // Options of the encoders and the muxer (codec and format options FFmpeg
  // knows, such as g, maxrate or packetsize), latest value per name.
  OptionList extra;

  void SetExtra(const std::string& name, const std::string& value);
};

// Applies one transcoder option. Returns false with `error` set when the
// value cannot be read.
bool ApplyOption(OutputSettings& settings, const std::string& name, const std::string& value,
                 std::string* error);

}  // namespace tollimar::engine
