#include "convert/engine/transcoder.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cstring>

namespace tollimar::engine {

Transcoder::Transcoder(InputFile& input, const OutputPlan& plan, Hooks hooks)
    : input_(input), plan_(plan), hooks_(std::move(hooks)), frame_(av_frame_alloc()),
      filtered_(av_frame_alloc()), read_packet_(av_packet_alloc()), packet_(av_packet_alloc()) {}

Transcoder::~Transcoder() = default;

bool Transcoder::Fail(const std::string& text, int code) {
  if (error_.empty()) error_ = code ? text + ": " + AvErrorText(code) : text;
  return false;
}

bool Transcoder::OpenOutput(std::string* error) {
  AVFormatContext* raw = nullptr;
  int result = avformat_alloc_output_context2(&raw, plan_.format, nullptr, plan_.file_name.c_str());
  if (result < 0 || !raw) {
    *error = "Cannot set up the output: " + AvErrorText(result);
    return false;
  }
  output_.reset(raw);
  if (plan_.video) {
    auto video = CreateVideoPipeline(input_, plan_, raw, error);
    if (!video) return false;
    pipelines_.push_back(std::move(video));
  }
  if (plan_.audio) {
    auto audio = CreateAudioPipeline(input_, plan_, raw, error);
    if (!audio) return false;
    pipelines_.push_back(std::move(audio));
  }
  if (!(raw->oformat->flags & AVFMT_NOFILE)) {
    result = avio_open2(&raw->pb, plan_.file_name.c_str(), AVIO_FLAG_WRITE, nullptr, nullptr);
    if (result < 0) {
      *error = "Cannot create '" + plan_.file_name + "': " + AvErrorText(result);
      return false;
    }
  }
  Dictionary muxer_options;
  for (const auto& [name, value] : plan_.settings.extra) {
    if (av_opt_find(raw, name.c_str(), nullptr, 0, AV_OPT_SEARCH_CHILDREN)) muxer_options.Set(name, value);
  }
  result = avformat_write_header(raw, muxer_options.get());
  if (result < 0) {
    *error = "Cannot write the header of '" + plan_.file_name + "': " + AvErrorText(result);
    return false;
  }
  return true;
}

bool Transcoder::Encode(StreamPipeline& pipeline, AVFrame* frame) {
  int result = pipeline.encoder->SendFrame(frame);
  if (result < 0 && result != AVERROR_EOF) return Fail(std::string("Encoding failed (") + pipeline.encoder->Name() + ")", result);
  while (true) {
    result = pipeline.encoder->ReceivePacket(packet_.get());
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
    if (result < 0) return Fail(std::string("Encoding failed (") + pipeline.encoder->Name() + ")", result);
    if (pipeline.type == AVMEDIA_TYPE_VIDEO) {
      ++frames_encoded_;
      size_t size = 0;
      const uint8_t* stats = av_packet_get_side_data(packet_.get(), AV_PKT_DATA_QUALITY_STATS, &size);
      if (stats && size >= 4) {
        int32_t lambda = 0;
        std::memcpy(&lambda, stats, sizeof lambda);
        quality_ = static_cast<double>(lambda) / FF_QP2LAMBDA;
      }
    }
    const AVRational encoder_base = pipeline.encoder->TimeBase();
    const int64_t end = packet_->pts != AV_NOPTS_VALUE ? packet_->pts + packet_->duration : AV_NOPTS_VALUE;
    if (end != AV_NOPTS_VALUE) written_us_ = std::max(written_us_, av_rescale_q(end, encoder_base, AV_TIME_BASE_Q));
    av_packet_rescale_ts(packet_.get(), encoder_base, pipeline.output_stream->time_base);
    packet_->stream_index = pipeline.output_stream->index;
    result = av_interleaved_write_frame(output_.get(), packet_.get());
    if (result < 0) return Fail("Writing '" + plan_.file_name + "' failed", result);
  }
}

bool Transcoder::DrainSink(StreamPipeline& pipeline, bool flush) {
  while (true) {
    const int result = av_buffersink_get_frame(pipeline.sink, filtered_.get());
    if (result == AVERROR(EAGAIN)) return true;
    if (result == AVERROR_EOF) return !flush || Encode(pipeline, nullptr);
    if (result < 0) return Fail("Filtering failed", result);
    if (pipeline.type == AVMEDIA_TYPE_VIDEO && pipeline.sample_aspect.num) {
      filtered_->sample_aspect_ratio = pipeline.sample_aspect;
    }
    filtered_->pict_type = AV_PICTURE_TYPE_NONE;
    const bool encoded = Encode(pipeline, filtered_.get());
    av_frame_unref(filtered_.get());
    if (!encoded) return false;
  }
}

// Ends the graph's input where the last frame ends, so the frame rate
// filter keeps that frame's whole duration.
bool Transcoder::CloseGraph(StreamPipeline& pipeline, int64_t end) {
  pipeline.input_ended = true;
  const int result = av_buffersrc_close(pipeline.source, end, AV_BUFFERSRC_FLAG_PUSH);
  if (result < 0) return Fail("Filtering failed", result);
  return DrainSink(pipeline, true);
}

int64_t Transcoder::FrameEnd(const StreamPipeline& pipeline, const AVFrame* frame) {
  if (pipeline.type == AVMEDIA_TYPE_AUDIO) {
    return frame->pts + av_rescale_q(frame->nb_samples, AVRational{1, frame->sample_rate},
                                     pipeline.input_stream->time_base);
  }
  return frame->pts + (frame->pkt_duration > 0 ? frame->pkt_duration : pipeline.frame_duration);
}

bool Transcoder::FilterFrame(StreamPipeline& pipeline, AVFrame* frame) {
  if (pipeline.input_ended) return true;
  int64_t pts = frame->best_effort_timestamp;
  if (pts != AV_NOPTS_VALUE) {
    pts -= pipeline.start_pts;
    if (pts < 0 && pipeline.start_pts > 0 && pipeline.type == AVMEDIA_TYPE_VIDEO) return true;
    if (pipeline.end_pts >= 0 && pts >= pipeline.end_pts) return CloseGraph(pipeline, pipeline.end_pts);
  }
  frame->pts = pts;
  if (pts != AV_NOPTS_VALUE) pipeline.next_pts = FrameEnd(pipeline, frame);
  const int result = av_buffersrc_add_frame_flags(pipeline.source, frame, AV_BUFFERSRC_FLAG_KEEP_REF);
  if (result < 0) return Fail("Filtering failed", result);
  return DrainSink(pipeline, false);
}

// Decodes the packet (null flushes the decoder) and passes its frames on.
// Damaged packets are skipped, as a player would skip them.
bool Transcoder::Feed(StreamPipeline& pipeline, const AVPacket* packet) {
  int result = avcodec_send_packet(pipeline.decoder.get(), packet);
  if (result < 0 && result != AVERROR_EOF) return result == AVERROR_INVALIDDATA || Fail("Decoding failed", result);
  while (true) {
    result = avcodec_receive_frame(pipeline.decoder.get(), frame_.get());
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
    if (result == AVERROR_INVALIDDATA) continue;
    if (result < 0) return Fail("Decoding failed", result);
    const bool filtered = FilterFrame(pipeline, frame_.get());
    av_frame_unref(frame_.get());
    if (!filtered) return false;
  }
}

bool Transcoder::Flush() {
  for (auto& pipeline : pipelines_) {
    if (!Feed(*pipeline, nullptr)) return false;
    if (!pipeline->input_ended && !CloseGraph(*pipeline, pipeline->next_pts)) return false;
  }
  return true;
}

void Transcoder::ReportProgress(bool force) {
  const auto now = std::chrono::steady_clock::now();
  if (!force && now - last_progress_ < std::chrono::milliseconds(hooks_.progress_interval_ms)) return;
  last_progress_ = now;
  if (!hooks_.progress) return;
  const double elapsed = std::chrono::duration<double>(now - started_).count();
  TollimarProgress progress{};
  progress.frame_number = frames_encoded_;
  progress.fps = elapsed > 0 ? static_cast<int>(frames_encoded_ / elapsed) : 0;
  progress.total_duration_us = input_.ExpectedDurationUs();
  // Encoders pad their last frame: the position never passes the total.
  progress.current_duration_us =
      progress.total_duration_us > 0 ? std::min(written_us_, progress.total_duration_us) : written_us_;
  progress.quality = quality_;
  progress.current_size = output_ && output_->pb ? avio_tell(output_->pb) : 0;
  progress.bitrate_kbps = written_us_ > 0 ? progress.current_size * 8.0 / (written_us_ / 1e6) / 1000 : 0;
  hooks_.progress(progress);
}

bool Transcoder::ReadAll(std::string* error) {
  auto all_ended = [this] {
    return std::all_of(pipelines_.begin(), pipelines_.end(), [](const auto& p) { return p->input_ended; });
  };
  while (!hooks_.stop_requested() && !all_ended()) {
    const int result = av_read_frame(input_.context.get(), read_packet_.get());
    if (result == AVERROR_EOF) break;
    if (result < 0) {
      if (hooks_.stop_requested()) return true;
      *error = "Reading '" + input_.file_name + "' failed: " + AvErrorText(result);
      return false;
    }
    bool ok = true;
    for (auto& pipeline : pipelines_) {
      if (pipeline->input_stream->index == read_packet_->stream_index) ok = Feed(*pipeline, read_packet_.get());
    }
    av_packet_unref(read_packet_.get());
    if (!ok) {
      *error = error_;
      return false;
    }
    ReportProgress(false);
  }
  return true;
}

Transcoder::Outcome Transcoder::Run(std::string* message) {
  started_ = last_progress_ = std::chrono::steady_clock::now();
  if (!frame_ || !filtered_ || !read_packet_ || !packet_) {
    *message = "Out of memory";
    return Outcome::Failed;
  }
  if (!OpenOutput(message) || !ReadAll(message)) return Outcome::Failed;
  // A stopped job closes its file properly but does not wait for the
  // encoders' delayed frames.
  const bool stopped = hooks_.stop_requested();
  if (!stopped && !Flush()) {
    *message = error_;
    return Outcome::Failed;
  }
  const int result = av_write_trailer(output_.get());
  if (result < 0 && !stopped) {
    *message = "Finishing '" + plan_.file_name + "' failed: " + AvErrorText(result);
    return Outcome::Failed;
  }
  ReportProgress(true);
  return stopped ? Outcome::Stopped : Outcome::Finished;
}

}  // namespace tollimar::engine
