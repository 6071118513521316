/*
 * Opens a media file with libavformat and reports what it holds. ReadMediaFacts copies the
 * parameters of the first video stream and the first audio stream from the probed stream info. It
 * then reads every packet through PacketSpan to get the duration, the video packet count and the
 * bit rate of each kind of stream. AudioPeak opens the file again, decodes its best audio stream
 * and keeps the largest absolute sample that SamplePeak finds in any frame. Both hold the context
 * in an Input, so it is closed on every return path.
 */
#include "media_facts.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
}

#include <QFile>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace tollimar::test {
namespace {

// Deleter for Input. avformat_close_input takes a pointer to the pointer, so it is given the
// address of the local copy.
struct InputCloser {
  void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
using Input = std::unique_ptr<AVFormatContext, InputCloser>;

// Returns null when the file cannot be opened or its streams cannot be probed. A null or unknown
// demuxer name gives a null format, which leaves the choice to libavformat's probe.
Input Open(const QString& path, const char* demuxer = nullptr) {
  AVFormatContext* context = nullptr;
  const AVInputFormat* format = demuxer ? av_find_input_format(demuxer) : nullptr;
  if (avformat_open_input(&context, QFile::encodeName(path).constData(), format, nullptr) < 0) return nullptr;
  // Wrapped before the stream probe so that a failed probe still closes the input when `input`
  // goes out of scope.
  Input input(context);
  if (avformat_find_stream_info(context, nullptr) < 0) return nullptr;
  return input;
}

// Running extent and byte count of a group of packets. `first` starts at the largest double so the
// first Add replaces it. Example: Add(0.5, 1.0) then Add(0, 0.6) gives first 0 and last 1.0, so
// Length is 1.0; with 250000 bytes, BitRate is 250000*8/1.0 = 2,000,000. With no Add, Length and
// BitRate are 0.
struct Span {
  double first = std::numeric_limits<double>::max();
  double last = 0;
  int64_t bytes = 0;
  void Add(double start, double end) {
    first = std::min(first, start);
    last = std::max(last, end);
  }
  double Length() const { return last > first ? last - first : 0; }
  double BitRate() const { return Length() > 0 ? bytes * 8 / Length() : 0; }
};

// From the first packet's start to the last packet's end, over all streams;
// counts the video packets and the bytes of each kind of stream on the way.
double PacketSpan(AVFormatContext* context, MediaFacts* facts) {
  // `all` spans every stream for the duration; `video` and `audio` also count bytes for their own
  // bit rates.
  Span all, video, audio;
  AVPacket* packet = av_packet_alloc();
  while (av_read_frame(context, packet) >= 0) {
    const AVStream* stream = context->streams[packet->stream_index];
    const AVMediaType type = stream->codecpar->codec_type;
    if (type == AVMEDIA_TYPE_VIDEO) ++facts->video_packets;
    // Streams of other kinds (subtitles, data) widen the duration but add no bytes to any rate.
    Span* kind = type == AVMEDIA_TYPE_VIDEO ? &video : type == AVMEDIA_TYPE_AUDIO ? &audio : nullptr;
    if (kind) kind->bytes += packet->size;
    const AVRational base = stream->time_base;
    // Uses pts, or dts when pts is missing. A packet with neither still adds its bytes but does
    // not move any span. Example: time_base 1/25, pts 49, duration 1 gives the span 1.96 to 2.0 s.
    const int64_t start = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
    if (start != AV_NOPTS_VALUE) {
      all.Add(start * av_q2d(base), (start + packet->duration) * av_q2d(base));
      if (kind) kind->Add(start * av_q2d(base), (start + packet->duration) * av_q2d(base));
    }
    // Unreferenced on each pass so the one allocated packet can be reused by the next
    // av_read_frame.
    av_packet_unref(packet);
  }
  av_packet_free(&packet);
  // Each rate is measured over that kind's own span, not over the whole file.
  facts->video_bitrate = video.BitRate();
  facts->audio_bitrate = audio.BitRate();
  return all.Length();
}

// Largest absolute sample of one decoded frame. Returns -1 for any sample format that is not S16,
// S32, FLT or DBL (planar or packed). A planar frame has one plane per channel of nb_samples
// values; a packed frame has one interleaved plane, so stereo with 1024 samples gives a count of
// 2048.
double SamplePeak(const AVFrame* frame) {
  const int channels = frame->ch_layout.nb_channels;
  const auto format = static_cast<AVSampleFormat>(frame->format);
  const bool planar = av_sample_fmt_is_planar(format);
  double peak = 0;
  for (int plane = 0; plane < (planar ? channels : 1); ++plane) {
    const int count = frame->nb_samples * (planar ? 1 : channels);
    for (int i = 0; i < count; ++i) {
      double value = 0;
      switch (av_get_packed_sample_fmt(format)) {
        // Integer samples are divided by 2^15 or 2^31 so full scale maps to 1.0; -32768 gives
        // exactly 1.0. Float samples are not clamped and may exceed 1.
        case AV_SAMPLE_FMT_S16: value = reinterpret_cast<const int16_t*>(frame->extended_data[plane])[i] / 32768.0; break;
        case AV_SAMPLE_FMT_S32: value = reinterpret_cast<const int32_t*>(frame->extended_data[plane])[i] / 2147483648.0; break;
        case AV_SAMPLE_FMT_FLT: value = reinterpret_cast<const float*>(frame->extended_data[plane])[i]; break;
        case AV_SAMPLE_FMT_DBL: value = reinterpret_cast<const double*>(frame->extended_data[plane])[i]; break;
        default: return -1;
      }
      peak = std::max(peak, std::fabs(value));
    }
  }
  return peak;
}

}  // namespace

// When the file cannot be opened, returns a default MediaFacts with `opened` false. Only the first
// stream of each kind is recorded, because the codec name is filled once and then checked for
// emptiness.
MediaFacts ReadMediaFacts(const QString& path, const char* demuxer) {
  MediaFacts facts;
  Input input = Open(path, demuxer);
  if (!input) return facts;
  facts.opened = true;
  facts.container = QString::fromLatin1(input->iformat->name);
  for (unsigned i = 0; i < input->nb_streams; ++i) {
    const AVCodecParameters* parameters = input->streams[i]->codecpar;
    const QString codec = QString::fromLatin1(avcodec_get_name(parameters->codec_id));
    if (parameters->codec_type == AVMEDIA_TYPE_VIDEO && facts.video_codec.isEmpty()) {
      facts.video_codec = codec;
      facts.width = parameters->width;
      facts.height = parameters->height;
      facts.frame_rate = av_q2d(input->streams[i]->avg_frame_rate);
      const AVRational sar = av_guess_sample_aspect_ratio(input.get(), input->streams[i], nullptr);
      // Display aspect is the sample aspect times width over height; an unknown sample aspect
      // (numerator 0) counts as 1. Example: 720x576 with SAR 16:15 gives 1.0667*720/576 = 1.333. A
      // height of 0 gives 0.
      facts.display_aspect = parameters->height ? (sar.num ? av_q2d(sar) : 1.0) * parameters->width / parameters->height : 0;
      const char* pixels = av_get_pix_fmt_name(static_cast<AVPixelFormat>(parameters->format));
      // An unknown pixel format gives an empty string.
      facts.pixel_format = QString::fromLatin1(pixels ? pixels : "");
    } else if (parameters->codec_type == AVMEDIA_TYPE_AUDIO && facts.audio_codec.isEmpty()) {
      facts.audio_codec = codec;
      facts.sample_rate = parameters->sample_rate;
      facts.channels = parameters->ch_layout.nb_channels;
    }
  }
  // Must run after the stream loop: it reads the packets through to the end of the input.
  facts.duration = PacketSpan(input.get(), &facts);
  return facts;
}

// Returns -1 when the file cannot be opened, it has no audio stream, the decoder does not open, or
// a frame has an unsupported sample format. Returns 0 when no frame is decoded.
double AudioPeak(const QString& path) {
  Input input = Open(path);
  if (!input) return -1;
  const AVCodec* codec = nullptr;
  // av_find_best_stream also picks the decoder for the stream it chooses.
  const int stream = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
  if (stream < 0) return -1;
  AVCodecContext* decoder = avcodec_alloc_context3(codec);
  avcodec_parameters_to_context(decoder, input->streams[stream]->codecpar);
  // `peak` doubles as the error flag: once it is -1, both loops stop reading and decoding.
  double peak = avcodec_open2(decoder, codec, nullptr) < 0 ? -1 : 0;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  while (peak >= 0 && av_read_frame(input.get(), packet) >= 0) {
    // Packets of other streams are skipped. A packet the decoder refuses is dropped without ending
    // the loop.
    if (packet->stream_index == stream && avcodec_send_packet(decoder, packet) >= 0) {
      // Takes every frame the decoder has ready after each packet.
      while (peak >= 0 && avcodec_receive_frame(decoder, frame) >= 0) {
        const double frame_peak = SamplePeak(frame);
        peak = frame_peak < 0 ? -1 : std::max(peak, frame_peak);
      }
    }
    av_packet_unref(packet);
  }
  // Frame, packet and decoder are freed on every path that reaches here, including after an error.
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&decoder);
  return peak;
}

}  // namespace tollimar::test
