#pragma once

#include "convert/converter_plugin_api.h"
#include "convert/engine/input_file.h"
#include "convert/engine/input_timeline.h"
#include "convert/engine/log_router.h"
#include "convert/engine/output_file.h"
#include "convert/engine/output_plan.h"
#include "convert/engine/stream_pipeline.h"
#include "convert/engine/stream_worker.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tollimar::engine {

// Runs one job: reads and decodes the input on the calling thread (the
// converter's worker) and hands the frames of each stream to that stream's
// worker, which filters, encodes and writes them. Reports progress through
// the hook at the given interval, also while it waits on a busy stage, and
// ends soon after stop_requested turns true.
//
// Damaged input is forgiven where a player would forgive it: packets that
// do not decode are skipped, a read error ends the input early, and times
// that jump back are made to run on. Only an input that yields no frame at
// all fails. The output replaces the file at its path only when the job
// finished.
class Transcoder {
 public:
  struct Hooks {
    std::function<bool()> stop_requested;
    std::function<void(const TollimarProgress&)> progress;
    int progress_interval_ms = 500;
  };
  enum class Outcome { Finished, Stopped, Failed };

  // `sink` receives the log lines of the stream workers' threads.
  Transcoder(InputFile& input, const OutputPlan& plan, Hooks hooks, const LogSink* sink);
  ~Transcoder();
  Outcome Run(std::string* message);

 private:
  bool OpenOutput();
  bool StartWorkers();
  bool ReadAll();
  bool Decode(size_t stream, const AVPacket* packet);
  bool Admit(size_t stream, AVFrame* frame);
  bool EndStream(size_t stream, int64_t end);
  bool HandOn(size_t stream, StreamItem& item);
  bool Finish();
  bool KeepGoing();
  void ReportProgress(bool force);
  bool Fail(const std::string& text, int code = 0);

  InputFile& input_;
  const OutputPlan& plan_;
  Hooks hooks_;
  const LogSink* sink_;
  OutputFile output_;
  std::optional<InputTimeline> timeline_;
  // Index for index: the pipelines and the workers that run their second half.
  std::vector<std::unique_ptr<StreamPipeline>> pipelines_;
  std::vector<std::unique_ptr<StreamWorker>> workers_;
  FramePtr frame_;
  PacketPtr read_packet_;
  std::string error_;
  int64_t frames_decoded_ = 0;
  int64_t damaged_packets_ = 0;
  int64_t dropped_frames_ = 0;
  std::chrono::steady_clock::time_point started_;
  std::chrono::steady_clock::time_point last_progress_;
};

}  // namespace tollimar::engine
