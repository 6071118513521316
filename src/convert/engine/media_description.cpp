/*
 * Builds the text lines that describe an opened input: container facts first, then each metadata
 * tag, then one summary per stream with codec, pixel or sample format, size, rate, bit rate and
 * language. The file size comes from the file system when the name is a regular file, and from the
 * I/O context otherwise. Formatting goes through a fixed 512-byte snprintf buffer, so longer text
 * is cut short.
 */
#include "convert/engine/media_description.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <sys/stat.h>

#include <cctype>
#include <cstdio>

namespace tollimar::engine {
namespace {

template <typename... Args>
std::string Format(const char* pattern, Args... args) {
  char text[512];
  std::snprintf(text, sizeof text, pattern, args...);
  return text;
}

std::string DurationText(int64_t duration) {
  if (duration == AV_NOPTS_VALUE || duration < 0) return "Duration: N/A";
  // Durations are in microseconds, and adding 5000 rounds to the nearest hundredth. Example:
  // 3723456789 us gives 372346 cs, shown as 01:02:03.46.
  const int64_t centiseconds = (duration + 5000) / 10000;
  return Format("Duration: %02lld:%02lld:%02lld.%02lld", static_cast<long long>(centiseconds / 360000),
                static_cast<long long>(centiseconds / 6000 % 60), static_cast<long long>(centiseconds / 100 % 60),
                static_cast<long long>(centiseconds % 100));
}

int64_t FileSize(const AVFormatContext* context, const std::string& file_name) {
  struct stat info {};
  // The file system's size wins for a regular file. Devices and streams fall back to avio_size,
  // and a negative result is shown as 0.
  if (::stat(file_name.c_str(), &info) == 0 && S_ISREG(info.st_mode)) return info.st_size;
  return context->pb ? std::max<int64_t>(0, avio_size(context->pb)) : 0;
}

std::string TagLine(const AVDictionaryEntry* tag) {
  std::string key = tag->key;
  // Only the first letter is raised; for example, "title" becomes "Title".
  if (!key.empty()) key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  return key + ": " + tag->value;
}

std::string StreamLine(const AVStream* stream) {
  const AVCodecParameters* parameters = stream->codecpar;
  std::string line = Format("Stream #%d: ", stream->index);
  const std::string codec = avcodec_get_name(parameters->codec_id);
  if (parameters->codec_type == AVMEDIA_TYPE_VIDEO) {
    const char* pixels = av_get_pix_fmt_name(static_cast<AVPixelFormat>(parameters->format));
    line += "Video: " + codec + ", " + (pixels ? pixels : "unknown") +
            Format(", %dx%d", parameters->width, parameters->height);
    // Prefers the average frame rate and falls back to r_frame_rate when its numerator is 0. A
    // zero numerator or denominator leaves the rate out.
    const AVRational rate = stream->avg_frame_rate.num ? stream->avg_frame_rate : stream->r_frame_rate;
    if (rate.num && rate.den) line += Format(", %.2f fps", av_q2d(rate));
  } else if (parameters->codec_type == AVMEDIA_TYPE_AUDIO) {
    const char* samples = av_get_sample_fmt_name(static_cast<AVSampleFormat>(parameters->format));
    line += "Audio: " + codec + Format(", %d Hz, %d channels", parameters->sample_rate, parameters->ch_layout.nb_channels);
    if (samples) line += std::string(", ") + samples;
  } else {
    const char* type = av_get_media_type_string(parameters->codec_type);
    std::string kind = type ? type : "data";
    // Other types are shown as, for example, "Subtitle: <codec>", and an unknown type becomes
    // "Data".
    kind[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(kind[0])));
    line += kind + ": " + codec;
  }
  if (parameters->bit_rate > 0) line += Format(", %lld kb/s", static_cast<long long>(parameters->bit_rate / 1000));
  if (const AVDictionaryEntry* language = av_dict_get(stream->metadata, "language", nullptr, 0)) {
    line += std::string(" (") + language->value + ")";
  }
  return line;
}

}  // namespace

std::string SizeText(int64_t bytes) {
  const double size = static_cast<double>(bytes);
  // Uses binary units: 1536 bytes gives "1.50 KB", and 1023 gives "1023 Byte(s)".
  if (size >= 1024.0 * 1024 * 1024) return Format("%.2f GB", size / (1024.0 * 1024 * 1024));
  if (size >= 1024.0 * 1024) return Format("%.2f MB", size / (1024.0 * 1024));
  if (size >= 1024.0) return Format("%.2f KB", size / 1024.0);
  return Format("%lld Byte(s)", static_cast<long long>(bytes));
}

std::vector<std::string> DescribeMedia(const AVFormatContext* context, const std::string& file_name) {
  std::vector<std::string> lines;
  lines.push_back("File Name: " + file_name);
  lines.push_back(std::string("Format Name: ") + context->iformat->name);
  lines.push_back(std::string("Format Long Name: ") + (context->iformat->long_name ? context->iformat->long_name : ""));
  lines.push_back("File Size: " + SizeText(FileSize(context, file_name)));
  lines.push_back(DurationText(context->duration));
  lines.push_back(Format("Bit Rate: %d Kbps", static_cast<int>(context->bit_rate / 1000)));
  const AVDictionaryEntry* tag = nullptr;
  while ((tag = av_dict_get(context->metadata, "", tag, AV_DICT_IGNORE_SUFFIX))) lines.push_back(TagLine(tag));
  for (unsigned i = 0; i < context->nb_streams; ++i) lines.push_back(StreamLine(context->streams[i]));
  return lines;
}

}  // namespace tollimar::engine
