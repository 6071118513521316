/*
 * Runs the second half of one stream on a thread of its own. Main pops items until the end item or
 * a failure, and Process sends each frame to Filter and the end item to CloseGraph. Filter feeds
 * the graph's source, DrainSink pulls every frame the graph has ready, and Encode sends it to the
 * encoder and writes each packet it returns. The first error is kept by Fail. done_ is published
 * under done_mutex_ so WaitDone sees it, and the atomic counters are read by the reader's progress
 * reports.
 */
#include "convert/engine/stream_worker.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
}

#include <algorithm>
#include <cstring>
#include <system_error>

namespace tollimar::engine {

StreamWorker::StreamWorker(StreamPipeline& pipeline, OutputFile& output, const LogSink* sink)
    : pipeline_(pipeline), output_(output), sink_(sink), filtered_(av_frame_alloc()), packet_(av_packet_alloc()) {
  // The adapter is given the rate, sample format and channel count the audio source was built for,
  // and Filter passes every audio frame through it before the graph.
  if (pipeline.type == AVMEDIA_TYPE_AUDIO) {
    adapter_.SetTarget(pipeline.source_sample_rate, pipeline.source_sample_fmt, pipeline.source_channels);
  }
}

StreamWorker::~StreamWorker() {
  // Abort comes before the join so that Main's loop over Pop can stop even when no end item
  // arrived.
  queue_.Abort();
  if (thread_.joinable()) thread_.join();
}

bool StreamWorker::Start(std::string* error) {
  if (!filtered_ || !packet_) {
    *error = "Out of memory";
    return false;
  }
  try {
    // std::thread throws std::system_error when no thread can be started.
    thread_ = std::thread(&StreamWorker::Main, this);
  } catch (const std::system_error& failure) {
    *error = std::string("Cannot start a converter thread: ") + failure.what();
    return false;
  }
  return true;
}

bool StreamWorker::WaitDone(std::chrono::milliseconds wait) {
  std::unique_lock lock(done_mutex_);
  // The predicate returns at once if the worker already finished, and it ignores spurious wakeups.
  return done_changed_.wait_for(lock, wait, [this] { return done_; });
}

void StreamWorker::Main() {
  ScopedLogSink log(sink_);
  StreamItem item;
  while (queue_.Pop(&item)) {
    const bool last = item.end;
    if (!Process(item)) {
      // failed_ is set before done_ is published under the mutex, so a caller that saw WaitDone
      // return true also sees failed_.
      failed_ = true;
      queue_.Abort();  // the reader sees it at its next hand-over
      break;
    }
    if (last) break;
  }
  std::lock_guard lock(done_mutex_);
  done_ = true;
  done_changed_.notify_all();
}

bool StreamWorker::Process(StreamItem& item) {
  if (item.end) return CloseGraph(item.end_pts);
  return Filter(item.frame.get());
}

bool StreamWorker::Fail(const std::string& text, int code) {
  // Only the first error is kept. A code of 0 adds no FFmpeg text, and otherwise the code's text
  // follows a colon.
  if (error_.empty()) error_ = code ? text + ": " + AvErrorText(code) : text;
  return false;
}

bool StreamWorker::Encode(AVFrame* frame) {
  Encoder& encoder = *pipeline_.encoder;
  int result = encoder.SendFrame(frame);
  // AVERROR_EOF means the encoder is already draining, so the receive loop below still runs.
  if (result < 0 && result != AVERROR_EOF) return Fail(std::string("Encoding failed (") + encoder.Name() + ")", result);
  while (true) {
    result = encoder.ReceivePacket(packet_.get());
    // EAGAIN means the encoder wants more input and EOF means it is fully flushed; both end this
    // call with success.
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
    if (result < 0) return Fail(std::string("Encoding failed (") + encoder.Name() + ")", result);
    if (pipeline_.type == AVMEDIA_TYPE_VIDEO) {
      ++frames_encoded_;
      size_t size = 0;
      // The side data starts with a 32-bit lambda, so a lambda of 2950 divided by FF_QP2LAMBDA
      // (118) gives a quality of 25.0.
      const uint8_t* stats = av_packet_get_side_data(packet_.get(), AV_PKT_DATA_QUALITY_STATS, &size);
      if (stats && size >= 4) {
        int32_t lambda = 0;
        std::memcpy(&lambda, stats, sizeof lambda);
        quality_ = static_cast<double>(lambda) / FF_QP2LAMBDA;
      }
    }
    const AVRational encoder_base = encoder.TimeBase();
    // Packets may leave the encoder out of pts order, so only a later end is stored. For example,
    // pts 50 with duration 1 in 1/25 ends at 2040000 µs.
    if (packet_->pts != AV_NOPTS_VALUE) {
      const int64_t end = av_rescale_q(packet_->pts + packet_->duration, encoder_base, AV_TIME_BASE_Q);
      if (end > written_us_) written_us_ = end;
    }
    // The muxer may set the output stream's time base when it writes the header, so timestamps are
    // rescaled from the encoder's time base here.
    av_packet_rescale_ts(packet_.get(), encoder_base, pipeline_.output_stream->time_base);
    packet_->stream_index = pipeline_.output_stream->index;
    std::string error;
    const bool written = output_.WritePacket(packet_.get(), &error);
    // The packet is emptied whether or not the write worked, so it is ready for the next
    // ReceivePacket.
    av_packet_unref(packet_.get());
    if (!written) return Fail(error, 0);
  }
}

bool StreamWorker::DrainSink(bool flush) {
  while (true) {
    const int result = av_buffersink_get_frame(pipeline_.sink, filtered_.get());
    if (result == AVERROR(EAGAIN)) return true;
    // EOF follows CloseGraph. Only the flushing call sends the null frame that drains the encoder.
    if (result == AVERROR_EOF) return !flush || Encode(nullptr);
    if (result < 0) return Fail("Filtering failed", result);
    // A numerator of 0 means no aspect was set, and the frame then keeps the one the graph gave
    // it.
    if (pipeline_.type == AVMEDIA_TYPE_VIDEO && pipeline_.sample_aspect.num) {
      filtered_->sample_aspect_ratio = pipeline_.sample_aspect;
    }
    // Clearing the decoder's picture type leaves the choice of frame types to the encoder.
    filtered_->pict_type = AV_PICTURE_TYPE_NONE;
    const bool encoded = Encode(filtered_.get());
    av_frame_unref(filtered_.get());
    if (!encoded) return false;
  }
}

// Ends the graph's input where the last frame ends, so the frame rate
// filter keeps that frame's whole duration, and flushes the encoder.
bool StreamWorker::CloseGraph(int64_t end) {
  // AV_BUFFERSRC_FLAG_PUSH passes the close through the graph at once, so the drain below gets the
  // graph's last frames.
  const int result = av_buffersrc_close(pipeline_.source, end, AV_BUFFERSRC_FLAG_PUSH);
  if (result < 0) return Fail("Filtering failed", result);
  return DrainSink(true);
}

bool StreamWorker::Filter(AVFrame* frame) {
  if (pipeline_.type == AVMEDIA_TYPE_AUDIO) {
    // A null return means Adapt failed and wrote error_. A frame with no samples is skipped
    // without feeding the graph.
    frame = adapter_.Adapt(frame, &error_);
    if (!frame) return false;
    if (frame->nb_samples == 0) return true;
  }
  // KEEP_REF makes the source take its own reference, so the item's frame stays owned by the
  // caller.
  const int result = av_buffersrc_add_frame_flags(pipeline_.source, frame, AV_BUFFERSRC_FLAG_KEEP_REF);
  if (result < 0) return Fail("Filtering failed", result);
  return DrainSink(false);
}

}  // namespace tollimar::engine
