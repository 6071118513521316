#pragma once

// Owners for FFmpeg objects: every handle of the converter lives in one of
// these, so every early return releases what was opened.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
}

#include <memory>
#include <string>

namespace tollimar::engine {

struct InputContextDeleter {
  void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
using InputContextPtr = std::unique_ptr<AVFormatContext, InputContextDeleter>;

// Closes the output file (when opened) and frees the context.
struct OutputContextDeleter {
  void operator()(AVFormatContext* context) const {
    if (context->pb && !(context->oformat->flags & AVFMT_NOFILE)) avio_closep(&context->pb);
    avformat_free_context(context);
  }
};
using OutputContextPtr = std::unique_ptr<AVFormatContext, OutputContextDeleter>;

struct CodecContextDeleter {
  void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextDeleter>;

struct FrameDeleter {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;

struct PacketDeleter {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;

struct FilterGraphDeleter {
  void operator()(AVFilterGraph* graph) const { avfilter_graph_free(&graph); }
};
using FilterGraphPtr = std::unique_ptr<AVFilterGraph, FilterGraphDeleter>;

// An AVDictionary owned by scope; get() hands the address to FFmpeg calls
// that consume or fill it.
class Dictionary {
 public:
  Dictionary() = default;
  Dictionary(const Dictionary& other) { av_dict_copy(&dict_, other.dict_, 0); }
  Dictionary& operator=(const Dictionary& other) {
    if (this != &other) {
      av_dict_free(&dict_);
      av_dict_copy(&dict_, other.dict_, 0);
    }
    return *this;
  }
  ~Dictionary() { av_dict_free(&dict_); }
  void Set(const std::string& key, const std::string& value) {
    av_dict_set(&dict_, key.c_str(), value.c_str(), 0);
  }
  bool Empty() const { return av_dict_count(dict_) == 0; }
  AVDictionary** get() { return &dict_; }
  const AVDictionary* value() const { return dict_; }

 private:
  AVDictionary* dict_ = nullptr;
};

// FFmpeg's text for an error code.
std::string AvErrorText(int code);

}  // namespace tollimar::engine
