#pragma once

#include "convert/engine/ffmpeg_handles.h"

extern "C" {
#include <libswresample/swresample.h>
}

#include <memory>
#include <string>

namespace tollimar::engine {

// Keeps an audio filter graph fed in the one format it was built for when
// the decoded sound changes its rate, channels or sample format mid-stream
// (joined recordings, broadcasts that switch from mono to stereo): frames
// in another format are converted to the graph's with a resampler that is
// rebuilt at each change.
class AudioAdapter {
 public:
  AudioAdapter();
  ~AudioAdapter();
  AudioAdapter(const AudioAdapter&) = delete;
  AudioAdapter& operator=(const AudioAdapter&) = delete;

  void SetTarget(int sample_rate, AVSampleFormat format, int channels);
  // `frame` itself when it is in the target format, else a converted frame
  // owned by the adapter (valid until the next call); null with `error` set
  // when the conversion failed.
  AVFrame* Adapt(AVFrame* frame, std::string* error);

 private:
  struct SwrDeleter {
    void operator()(SwrContext* context) const { swr_free(&context); }
  };
  bool Rebuild(const AVFrame* frame, std::string* error);

  int rate_ = 0;
  AVSampleFormat format_ = AV_SAMPLE_FMT_NONE;
  AVChannelLayout layout_{};
  std::unique_ptr<SwrContext, SwrDeleter> resampler_;
  // The input format the resampler was built for.
  int from_rate_ = 0;
  int from_format_ = -1;
  int from_channels_ = 0;
  FramePtr converted_;
};

}  // namespace tollimar::engine
