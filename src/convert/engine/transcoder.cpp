/*
 * Runs one job. Run opens the output with a video and an audio pipeline as the plan asks, starts
 * one StreamWorker per pipeline, and then reads packets on the calling thread. Decode turns them
 * into frames, Admit places each frame on the output's time line, and HandOn queues it to the
 * stream's worker. Finish flushes the decoders, sends each stream its end, waits for the workers
 * and commits the output. pipelines_ and workers_ share an index, and every wait is cut into
 * kWaitSlice steps so that KeepGoing can report progress and check for a stop.
 */
#include "convert/engine/transcoder.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <algorithm>

namespace tollimar::engine {
namespace {

// How long the reader waits on a busy stage before it reports progress and
// looks for a stop; well below the shortest progress interval.
constexpr std::chrono::milliseconds kWaitSlice{20};

// Decode errors in a row after which a packet's remaining frames are given up.
constexpr int kErrorsInARow = 64;

// Gives the end of a frame in the stream's time base. For 1024 samples at 48000 Hz in a 1/90000
// time base this adds 1920, and video adds the packet duration or else frame_duration.
int64_t FrameEnd(const StreamPipeline& pipeline, const AVFrame* frame) {
  if (pipeline.type == AVMEDIA_TYPE_AUDIO) {
    return frame->pts + av_rescale_q(frame->nb_samples, AVRational{1, frame->sample_rate},
                                     pipeline.input_stream->time_base);
  }
  return frame->pts + (frame->pkt_duration > 0 ? frame->pkt_duration : pipeline.frame_duration);
}

// Only out of memory is fatal; every other decode or read error counts as damaged input.
bool IsHardError(int code) { return code == AVERROR(ENOMEM); }

}  // namespace

Transcoder::Transcoder(InputFile& input, const OutputPlan& plan, Hooks hooks, const LogSink* sink)
    : input_(input), plan_(plan), hooks_(std::move(hooks)), sink_(sink), frame_(av_frame_alloc()),
      read_packet_(av_packet_alloc()) {}

Transcoder::~Transcoder() {
  // Every worker is aborted before the first join, so no join waits on a thread that has not been
  // told to stop.
  for (auto& worker : workers_) worker->Abort();
  workers_.clear();  // joins, before the pipelines and the output they use go
}

bool Transcoder::Fail(const std::string& text, int code) {
  if (error_.empty()) error_ = code ? text + ": " + AvErrorText(code) : text;
  return false;
}

bool Transcoder::OpenOutput() {
  if (!output_.Create(plan_.format, plan_.file_name, &error_)) return false;
  AVFormatContext* raw = output_.context();
  // Video is built before audio, and this order gives the stream indexes that workers_ and HandOn
  // use.
  if (plan_.video) {
    auto video = CreateVideoPipeline(input_, plan_, raw, &error_);
    if (!video) return false;
    pipelines_.push_back(std::move(video));
  }
  if (plan_.audio) {
    auto audio = CreateAudioPipeline(input_, plan_, raw, &error_);
    if (!audio) return false;
    pipelines_.push_back(std::move(audio));
  }
  Dictionary muxer_options;
  for (const auto& [name, value] : plan_.settings.extra) {
    // Only names that av_opt_find finds on the format context or its children go to the muxer.
    if (av_opt_find(raw, name.c_str(), nullptr, 0, AV_OPT_SEARCH_CHILDREN)) muxer_options.Set(name, value);
  }
  return output_.Open(muxer_options.get(), &error_);
}

bool Transcoder::StartWorkers() {
  for (auto& pipeline : pipelines_) {
    workers_.push_back(std::make_unique<StreamWorker>(*pipeline, output_, sink_));
    // If a start fails, the workers already running are aborted and joined by the destructor.
    if (!workers_.back()->Start(&error_)) return false;
  }
  return true;
}

bool Transcoder::KeepGoing() {
  ReportProgress(false);
  return !hooks_.stop_requested();
}

bool Transcoder::HandOn(size_t stream, StreamItem& item) {
  StreamWorker& worker = *workers_[stream];
  while (true) {
    switch (worker.Hand(item, kWaitSlice)) {
      case FrameQueue::PushResult::Pushed:
        return true;
      case FrameQueue::PushResult::Aborted:
        // Waiting for the worker to end makes its Failed and Error readable.
        while (!worker.WaitDone(kWaitSlice)) {
          if (!KeepGoing()) return false;
        }
        return Fail(worker.Failed() ? worker.Error() : "A converter stage ended early");
      case FrameQueue::PushResult::Full:
        if (!KeepGoing()) return false;
        break;
    }
  }
}

bool Transcoder::EndStream(size_t stream, int64_t end) {
  StreamPipeline& pipeline = *pipelines_[stream];
  // A stream's end is sent once. After it, Admit drops the stream's frames and Finish skips its
  // flush.
  if (pipeline.input_ended) return true;
  pipeline.input_ended = true;
  StreamItem item;
  item.end = true;
  item.end_pts = end;
  return HandOn(stream, item);
}

// Places the frame on the output's time line and hands it on. Frames before
// the start are dropped, the end of the part asked for ends the stream, a
// picture that steps back in time is dropped and sound that steps back is
// moved to follow the sound before it.
bool Transcoder::Admit(size_t stream, AVFrame* frame) {
  StreamPipeline& pipeline = *pipelines_[stream];
  if (pipeline.input_ended) return true;
  int64_t pts = frame->best_effort_timestamp;
  if (pts != AV_NOPTS_VALUE) {
    pts -= pipeline.start_pts;
    // When the job starts past 0, pictures before the start are dropped. Sound before the start
    // goes on with a negative time.
    if (pts < 0 && pipeline.start_pts > 0 && pipeline.type == AVMEDIA_TYPE_VIDEO) return true;
    // The stream ends at end_pts itself, not at the frame's time. With end_pts 250 in 1/25, a
    // frame at 260 closes the graph at 250.
    if (pipeline.end_pts >= 0 && pts >= pipeline.end_pts) return EndStream(stream, pipeline.end_pts);
    if (pipeline.type == AVMEDIA_TYPE_VIDEO && pipeline.last_pts != AV_NOPTS_VALUE && pts <= pipeline.last_pts) {
      ++dropped_frames_;
      return true;
    }
    // Overlapping sound is moved, not dropped. After a frame at 0 with 1024 samples in 1/48000,
    // next_pts is 1024, so a frame at 1000 moves to 1024.
    if (pipeline.type == AVMEDIA_TYPE_AUDIO && pipeline.next_pts != AV_NOPTS_VALUE && pts < pipeline.next_pts) {
      pts = pipeline.next_pts;
    }
  }
  frame->pts = pts;
  // A frame without a time keeps AV_NOPTS_VALUE and leaves last_pts and next_pts as they were.
  if (pts != AV_NOPTS_VALUE) {
    pipeline.last_pts = pts;
    pipeline.next_pts = FrameEnd(pipeline, frame);
  }
  ++frames_decoded_;
  StreamItem item;
  item.frame.reset(av_frame_alloc());
  if (!item.frame) return Fail("Out of memory");
  // av_frame_move_ref leaves frame_ blank, so Decode's unref afterwards frees nothing the item
  // needs.
  av_frame_move_ref(item.frame.get(), frame);
  return HandOn(stream, item);
}

// Decodes the packet (null flushes the decoder) and passes its frames on.
// A damaged packet is skipped, as a player would skip it.
bool Transcoder::Decode(size_t stream, const AVPacket* packet) {
  AVCodecContext* decoder = pipelines_[stream]->decoder.get();
  int result = avcodec_send_packet(decoder, packet);
  if (result < 0 && result != AVERROR_EOF) {
    if (IsHardError(result)) return Fail("Decoding failed", result);
    // The warning is logged only once, and Finish reports the total count.
    if (damaged_packets_++ == 0) LogLine(AV_LOG_WARNING, "Skipping damaged input: " + AvErrorText(result));
    return true;
  }
  int errors = 0;
  while (true) {
    result = avcodec_receive_frame(decoder, frame_.get());
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
    if (result < 0) {
      if (IsHardError(result)) return Fail("Decoding failed", result);
      if (damaged_packets_++ == 0) LogLine(AV_LOG_WARNING, "Skipping damaged input: " + AvErrorText(result));
      // errors counts failures in a row. After 64, the rest of this packet is given up so that a
      // decoder that keeps failing cannot hold the loop.
      if (++errors >= kErrorsInARow) return true;
      continue;
    }
    errors = 0;
    const bool admitted = Admit(stream, frame_.get());
    av_frame_unref(frame_.get());
    if (!admitted) return false;
  }
}

bool Transcoder::ReadAll() {
  // Reading stops as soon as every stream has ended, for example once all streams reached end_pts.
  auto all_ended = [this] {
    return std::all_of(pipelines_.begin(), pipelines_.end(), [](const auto& p) { return p->input_ended; });
  };
  while (!all_ended()) {
    if (!KeepGoing()) return false;
    const int result = av_read_frame(input_.context.get(), read_packet_.get());
    if (result == AVERROR_EOF) break;
    if (result == AVERROR(EAGAIN)) continue;
    if (result < 0) {
      // A read that fails after a stop was asked for ends the run without an error message, and
      // Run then returns Stopped.
      if (hooks_.stop_requested()) return false;
      if (IsHardError(result)) return Fail("Reading '" + input_.file_name + "' failed", result);
      // What was read so far is kept, as a player would play it.
      LogLine(AV_LOG_WARNING, "Reading '" + input_.file_name + "' ended early: " + AvErrorText(result));
      break;
    }
    timeline_->Fix(read_packet_.get());
    bool ok = true;
    for (size_t i = 0; i < pipelines_.size(); ++i) {
      // Packets of input streams without a pipeline are only unreffed.
      if (pipelines_[i]->input_stream->index == read_packet_->stream_index) ok = Decode(i, read_packet_.get());
    }
    av_packet_unref(read_packet_.get());
    if (!ok) return false;
  }
  return true;
}

bool Transcoder::Finish() {
  for (size_t i = 0; i < pipelines_.size(); ++i) {
    // A null packet drains the decoder, and the frames it gives still pass through Admit.
    if (!pipelines_[i]->input_ended && !Decode(i, nullptr)) return false;
    // The end is where the last admitted frame ends.
    if (!EndStream(i, pipelines_[i]->next_pts)) return false;
  }
  for (auto& worker : workers_) {
    while (!worker->WaitDone(kWaitSlice)) {
      if (!KeepGoing()) return false;
    }
    if (worker->Failed()) return Fail(worker->Error());
  }
  if (damaged_packets_ > 0) {
    LogLine(AV_LOG_WARNING, "Skipped " + std::to_string(damaged_packets_) + " damaged part(s) of the input");
  }
  // frames_decoded_ counts only admitted frames, so an input whose frames all fell before the
  // start also fails here.
  if (frames_decoded_ == 0) return Fail("Nothing in '" + input_.file_name + "' could be decoded");
  return output_.Commit(&error_);
}

void Transcoder::ReportProgress(bool force) {
  const auto now = std::chrono::steady_clock::now();
  // A forced report ignores the interval, and the timer restarts even when no hook is set.
  if (!force && now - last_progress_ < std::chrono::milliseconds(hooks_.progress_interval_ms)) return;
  last_progress_ = now;
  if (!hooks_.progress) return;
  int64_t frames = 0;
  int64_t written_us = 0;
  double quality = 0;
  for (size_t i = 0; i < workers_.size(); ++i) {
    frames += workers_[i]->FramesEncoded();
    // The streams are written side by side, so the position is that of the stream furthest along.
    written_us = std::max(written_us, workers_[i]->WrittenUs());
    if (pipelines_[i]->type == AVMEDIA_TYPE_VIDEO) quality = workers_[i]->Quality();
  }
  const double elapsed = std::chrono::duration<double>(now - started_).count();
  TollimarProgress progress{};
  progress.frame_number = frames;
  // The rate is averaged over the whole run, so 750 frames in 30 seconds give 25.
  progress.fps = elapsed > 0 ? static_cast<int>(frames / elapsed) : 0;
  progress.total_duration_us = input_.ExpectedDurationUs();
  // Encoders pad their last frame: the position never passes the total.
  progress.current_duration_us =
      progress.total_duration_us > 0 ? std::min(written_us, progress.total_duration_us) : written_us;
  progress.quality = quality;
  progress.current_size = output_.context() ? output_.BytesWritten() : 0;
  // Bytes become kilobits per second of output. For example, 1000000 bytes over 8000000 µs give
  // 1000 kbps.
  progress.bitrate_kbps = written_us > 0 ? progress.current_size * 8.0 / (written_us / 1e6) / 1000 : 0;
  hooks_.progress(progress);
}

Transcoder::Outcome Transcoder::Run(std::string* message) {
  // Both clocks start together, so the first report comes one interval after the start.
  started_ = last_progress_ = std::chrono::steady_clock::now();
  if (!frame_ || !read_packet_) {
    *message = "Out of memory";
    return Outcome::Failed;
  }
  timeline_.emplace(input_.context.get());
  // Each stage runs only when the stage before it succeeded.
  const bool done = OpenOutput() && StartWorkers() && ReadAll() && Finish();
  // A stopped job leaves no output: the temporary file goes with output_.
  if (hooks_.stop_requested() && !done) return Outcome::Stopped;
  if (!done) {
    *message = error_.empty() ? "The conversion failed" : error_;
    return Outcome::Failed;
  }
  // The forced report lets the hook see the final figures even if the interval has not passed.
  ReportProgress(true);
  return Outcome::Finished;
}

}  // namespace tollimar::engine
