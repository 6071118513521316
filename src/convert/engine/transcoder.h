#pragma once

#include "convert/converter_plugin_api.h"
#include "convert/engine/input_file.h"
#include "convert/engine/output_plan.h"
#include "convert/engine/stream_pipeline.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tollimar::engine {

// Runs one job: reads the input, converts its streams and writes the output.
// Runs on the converter's worker thread; reports progress through the hook
// at the given interval and ends soon after stop_requested turns true.
class Transcoder {
 public:
  struct Hooks {
    std::function<bool()> stop_requested;
    std::function<void(const TollimarProgress&)> progress;
    int progress_interval_ms = 500;
  };
  enum class Outcome { Finished, Stopped, Failed };

  Transcoder(InputFile& input, const OutputPlan& plan, Hooks hooks);
  ~Transcoder();
  Outcome Run(std::string* message);

 private:
  bool OpenOutput(std::string* error);
  bool ReadAll(std::string* error);
  bool Feed(StreamPipeline& pipeline, const AVPacket* packet);
  bool FilterFrame(StreamPipeline& pipeline, AVFrame* frame);
  bool CloseGraph(StreamPipeline& pipeline, int64_t end);
  static int64_t FrameEnd(const StreamPipeline& pipeline, const AVFrame* frame);
  bool DrainSink(StreamPipeline& pipeline, bool flush);
  bool Encode(StreamPipeline& pipeline, AVFrame* frame);
  bool Flush();
  void ReportProgress(bool force);
  bool Fail(const std::string& text, int code);

  InputFile& input_;
  const OutputPlan& plan_;
  Hooks hooks_;
  OutputContextPtr output_;
  std::vector<std::unique_ptr<StreamPipeline>> pipelines_;
  FramePtr frame_;
  FramePtr filtered_;
  PacketPtr read_packet_;  // from the input
  PacketPtr packet_;       // from an encoder
  std::string error_;
  int64_t frames_encoded_ = 0;
  int64_t written_us_ = 0;
  double quality_ = 0;
  std::chrono::steady_clock::time_point started_;
  std::chrono::steady_clock::time_point last_progress_;
};

}  // namespace tollimar::engine
