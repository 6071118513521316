#pragma once

#include "convert/engine/audio_adapter.h"
#include "convert/engine/frame_queue.h"
#include "convert/engine/log_router.h"
#include "convert/engine/output_file.h"
#include "convert/engine/stream_pipeline.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace tollimar::engine {

// The second stage of one stream: on a thread of its own it takes the
// decoded frames the reader hands it, passes them through the stream's
// filter graph, encodes them and writes the packets to the output. The
// reader and the encoders so work at the same time, and the codecs add
// their own threads.
//
// The reader calls Hand and Abort; the counters may be read from any
// thread; everything else of the pipeline belongs to the worker's thread
// while it runs.
class StreamWorker {
 public:
  static constexpr size_t kQueueFrames = 8;

  StreamWorker(StreamPipeline& pipeline, OutputFile& output, const LogSink* sink);
  ~StreamWorker();  // aborts and joins
  StreamWorker(const StreamWorker&) = delete;
  StreamWorker& operator=(const StreamWorker&) = delete;

  bool Start(std::string* error);
  // Hands a frame (or the end) on, waiting up to `wait` for room: Full
  // means try again, Aborted that the worker failed or was aborted.
  FrameQueue::PushResult Hand(StreamItem& item, std::chrono::milliseconds wait) { return queue_.Push(item, wait); }
  void Abort() { queue_.Abort(); }
  // Waits up to `wait` for the worker to finish; true once it has.
  bool WaitDone(std::chrono::milliseconds wait);
  // Valid once done.
  bool Failed() const { return failed_; }
  const std::string& Error() const { return error_; }

  int64_t FramesEncoded() const { return frames_encoded_; }
  int64_t WrittenUs() const { return written_us_; }
  double Quality() const { return quality_; }

 private:
  void Main();
  bool Process(StreamItem& item);
  bool Filter(AVFrame* frame);
  bool CloseGraph(int64_t end);
  bool DrainSink(bool flush);
  bool Encode(AVFrame* frame);
  bool Fail(const std::string& text, int code);

  StreamPipeline& pipeline_;
  OutputFile& output_;
  const LogSink* sink_;
  FrameQueue queue_{kQueueFrames};
  AudioAdapter adapter_;
  FramePtr filtered_;
  PacketPtr packet_;
  std::thread thread_;
  std::string error_;
  bool failed_ = false;

  std::mutex done_mutex_;
  std::condition_variable done_changed_;
  bool done_ = false;

  std::atomic<int64_t> frames_encoded_{0};
  std::atomic<int64_t> written_us_{0};
  std::atomic<double> quality_{0};
};

}  // namespace tollimar::engine
