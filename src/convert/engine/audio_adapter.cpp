/*
 * Converts decoded audio frames to one fixed rate, sample format and channel count with
 * libswresample. Frames already in that format pass through untouched. The resampler is rebuilt
 * only when the incoming format differs from the one it was last built for, and the same converted
 * frame is reused on every call.
 */
#include "convert/engine/audio_adapter.h"

#include "convert/engine/log_router.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace tollimar::engine {
namespace {

void LayoutOf(const AVFrame* frame, AVChannelLayout* layout) {
  // A layout with unspecified order, or one that fails the check, is replaced by the default
  // layout for its channel count, so the resampler always gets a usable input layout.
  if (frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || av_channel_layout_check(&frame->ch_layout) == 0) {
    av_channel_layout_default(layout, frame->ch_layout.nb_channels);
  } else {
    av_channel_layout_copy(layout, &frame->ch_layout);
  }
}

}  // namespace

AudioAdapter::AudioAdapter() : converted_(av_frame_alloc()) {}

AudioAdapter::~AudioAdapter() { av_channel_layout_uninit(&layout_); }

void AudioAdapter::SetTarget(int sample_rate, AVSampleFormat format, int channels) {
  rate_ = sample_rate;
  format_ = format;
  // The old layout is released before the new default is set; only the channel count of the target
  // is kept, never a specific layout.
  av_channel_layout_uninit(&layout_);
  av_channel_layout_default(&layout_, channels);
}

bool AudioAdapter::Rebuild(const AVFrame* frame, std::string* error) {
  AVChannelLayout from{};
  LayoutOf(frame, &from);
  SwrContext* raw = nullptr;
  int result = swr_alloc_set_opts2(&raw, &layout_, format_, rate_, &from, static_cast<AVSampleFormat>(frame->format),
                                   frame->sample_rate, 0, nullptr);
  av_channel_layout_uninit(&from);
  // The context is owned from here, so a failed swr_init still frees it through the reset below.
  resampler_.reset(raw);
  if (result >= 0) result = swr_init(raw);
  if (result < 0) {
    resampler_.reset();
    *error = "Cannot convert the changed audio format: " + AvErrorText(result);
    return false;
  }
  // The input format is recorded only after a successful build. After a failure the resampler is
  // null, so the next frame tries the build again.
  from_rate_ = frame->sample_rate;
  from_format_ = frame->format;
  from_channels_ = frame->ch_layout.nb_channels;
  LogLine(AV_LOG_INFO, "Audio changed to " + std::to_string(from_rate_) + " Hz, " + std::to_string(from_channels_) +
                           " channels: converted to " + std::to_string(rate_) + " Hz, " +
                           std::to_string(layout_.nb_channels) + " channels");
  return true;
}

AVFrame* AudioAdapter::Adapt(AVFrame* frame, std::string* error) {
  // Only the channel count is compared, so a frame with the same count but another layout passes
  // through unconverted.
  if (frame->sample_rate == rate_ && frame->format == format_ && frame->ch_layout.nb_channels == layout_.nb_channels) {
    return frame;
  }
  if (!converted_) {
    *error = "Out of memory";
    return nullptr;
  }
  if (!resampler_ || frame->sample_rate != from_rate_ || frame->format != from_format_ ||
      frame->ch_layout.nb_channels != from_channels_) {
    if (!Rebuild(frame, error)) return nullptr;
  }
  AVFrame* out = converted_.get();
  av_frame_unref(out);
  out->format = format_;
  out->sample_rate = rate_;
  av_channel_layout_copy(&out->ch_layout, &layout_);
  // The estimate allows for samples buffered from earlier frames, and swr_convert's return value
  // later replaces it. With an estimate of zero no buffer is allocated, but the input is still
  // handed to the resampler.
  out->nb_samples = swr_get_out_samples(resampler_.get(), frame->nb_samples);
  int result = out->nb_samples > 0 ? av_frame_get_buffer(out, 0) : 0;
  if (result >= 0) {
    result = swr_convert(resampler_.get(), out->data, out->nb_samples,
                         const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
  }
  if (result < 0) {
    *error = "Cannot convert the changed audio format: " + AvErrorText(result);
    return nullptr;
  }
  out->nb_samples = result;
  // The timestamp is taken unchanged from the input frame.
  out->pts = frame->pts;
  return out;
}

}  // namespace tollimar::engine
