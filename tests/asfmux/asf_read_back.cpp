/*
 * Opens a media file with libavformat and summarizes it as a ReadBack: container duration and
 * tags, each stream's parameters, and per-stream packet counts, bytes and time span gathered by
 * reading every packet. While a read runs, a process-wide log callback copies messages at warning
 * level or worse into that result. The global pointer is set before the callback is installed and
 * cleared only after the default callback is restored, so no message is stored into a finished
 * result.
 */
#include "asf_read_back.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace tollimar::mux::test {

namespace {

std::mutex g_log_lock;
// Points at the running call's result.warnings, and is null at other times so that messages are
// dropped; g_log_lock guards it against log calls from other threads.
std::vector<std::string>* g_warnings = nullptr;

// Lower levels are more severe, so info, verbose and debug messages are skipped. prefix = 1 asks
// for the context prefix, and lines longer than the buffer are cut short.
void CollectWarnings(void* avcl, int level, const char* format, va_list args) {
  if (level > AV_LOG_WARNING) return;
  char line[1024];
  int prefix = 1;
  av_log_format_line(avcl, level, format, args, line, sizeof line, &prefix);
  std::lock_guard<std::mutex> lock(g_log_lock);
  if (g_warnings) g_warnings->push_back(line);
}

// 90 in a 1/1000 base gives 0.09 s.
double Seconds(int64_t value, AVRational base) { return static_cast<double>(value) * av_q2d(base); }

// A missing key gives an empty string.
std::string Tag(const AVDictionary* metadata, const char* key) {
  const AVDictionaryEntry* entry = av_dict_get(metadata, key, nullptr, 0);
  return entry ? entry->value : "";
}

}  // namespace

ReadBack ReadAsf(const std::string& path) { return ReadMediaFile(path, "asf"); }

ReadBack ReadMediaFile(const std::string& path, const char* format) {
  ReadBack result;
  {
    std::lock_guard<std::mutex> lock(g_log_lock);
    g_warnings = &result.warnings;
  }
  av_log_set_callback(CollectWarnings);
  AVFormatContext* context = nullptr;
  // A null name, or a name libavformat does not know, leaves the format to probing.
  const AVInputFormat* input_format = format ? av_find_input_format(format) : nullptr;
  // Room for uncompressed frames of several megabytes while the streams are probed.
  AVDictionary* options = nullptr;
  av_dict_set(&options, "probesize", "100000000", 0);
  int rc = avformat_open_input(&context, path.c_str(), input_format, &options);
  av_dict_free(&options);
  // Stream info is read only after a successful open. A failure in either step leaves opened
  // false, streams empty, and the library's error text in open_error.
  if (rc >= 0) rc = avformat_find_stream_info(context, nullptr);
  if (rc < 0) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(rc, text, sizeof text);
    result.open_error = text;
  } else {
    result.opened = true;
    // context->duration counts AV_TIME_BASE units. Zero, negative or unknown gives 0.
    result.duration = context->duration > 0 ? Seconds(context->duration, AV_TIME_BASE_Q) : 0;
    result.title = Tag(context->metadata, "title");
    result.comment = Tag(context->metadata, "comment");
    const AVDictionaryEntry* entry = nullptr;
    // An empty key with AV_DICT_IGNORE_SUFFIX matches every entry, and passing the previous entry
    // continues from it.
    while ((entry = av_dict_get(context->metadata, "", entry, AV_DICT_IGNORE_SUFFIX)))
      result.metadata[entry->key] = entry->value;
    for (unsigned i = 0; i < context->nb_streams; ++i) {
      const AVStream* st = context->streams[i];
      ReadBackStream s;
      s.index = static_cast<int>(i);
      // An unknown media type has no name string and becomes empty.
      s.media = av_get_media_type_string(st->codecpar->codec_type) ? av_get_media_type_string(st->codecpar->codec_type) : "";
      s.codec = avcodec_get_name(st->codecpar->codec_id);
      s.codec_tag = st->codecpar->codec_tag;
      s.width = st->codecpar->width;
      s.height = st->codecpar->height;
      s.sample_rate = st->codecpar->sample_rate;
      s.channels = st->codecpar->ch_layout.nb_channels;
      s.bit_rate = st->codecpar->bit_rate;
      result.streams.push_back(s);
    }
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(context, packet) >= 0) {
      // result.streams holds one entry per stream in index order, so the packet's stream index
      // addresses it directly.
      ReadBackStream& s = result.streams[static_cast<size_t>(packet->stream_index)];
      const AVRational base = context->streams[packet->stream_index]->time_base;
      ++s.packets;
      s.key_packets += (packet->flags & AV_PKT_FLAG_KEY) ? 1 : 0;
      s.bytes += packet->size;
      // Packets without a pts still add to the counts and bytes but not to the time span.
      // first_time at -1 means not yet set. With pts 40, duration 40 and base 1/1000, end_time
      // reaches at least 0.08.
      if (packet->pts != AV_NOPTS_VALUE) {
        const double t = Seconds(packet->pts, base);
        if (s.first_time < 0 || t < s.first_time) s.first_time = t;
        s.end_time = std::max(s.end_time, t + Seconds(packet->duration, base));
      }
      av_packet_unref(packet);
    }
    av_packet_free(&packet);
  }
  // Runs on both paths. After a failed open the context is already null and closing does nothing.
  avformat_close_input(&context);
  // The default callback is restored before the pointer is cleared, so the collector never sees a
  // stale target.
  av_log_set_callback(av_log_default_callback);
  std::lock_guard<std::mutex> lock(g_log_lock);
  g_warnings = nullptr;
  return result;
}

// The first stream of that kind in index order; null when there is none.
const ReadBackStream* FindStream(const ReadBack& file, const std::string& media) {
  for (const ReadBackStream& s : file.streams)
    if (s.media == media) return &s;
  return nullptr;
}

}  // namespace tollimar::mux::test
