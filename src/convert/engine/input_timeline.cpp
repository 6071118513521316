/*
 * Keeps, per stream, the expected next DTS and the last DTS in microseconds, plus one shift for
 * the whole file. Fix adds that shift to each packet. For formats flagged AVFMT_TS_DISCONT, Fix
 * also folds any jump into the shift, so the packets of every stream that follow continue without
 * the gap.
 */
#include "convert/engine/input_timeline.h"

#include "convert/engine/log_router.h"

#include <algorithm>
#include <cstdlib>

namespace tollimar::engine {

InputTimeline::InputTimeline(const AVFormatContext* context)
    : context_(context),
      may_restart_(context->iformat && (context->iformat->flags & AVFMT_TS_DISCONT)),
      next_dts_us_(context->nb_streams, AV_NOPTS_VALUE),
      last_dts_us_(context->nb_streams, AV_NOPTS_VALUE) {}

void InputTimeline::Fix(AVPacket* packet) {
  const auto index = static_cast<size_t>(packet->stream_index);
  // Streams that appear after opening grow the tables instead of being indexed past their end.
  if (index >= next_dts_us_.size()) {
    next_dts_us_.resize(index + 1, AV_NOPTS_VALUE);
    last_dts_us_.resize(index + 1, AV_NOPTS_VALUE);
  }
  const AVRational base = context_->streams[index]->time_base;
  const int64_t shift = av_rescale_q(shift_us_, AV_TIME_BASE_Q, base);
  if (packet->dts != AV_NOPTS_VALUE) packet->dts += shift;
  if (packet->pts != AV_NOPTS_VALUE) packet->pts += shift;
  if (packet->dts == AV_NOPTS_VALUE) return;

  int64_t dts_us = av_rescale_q(packet->dts, base, AV_TIME_BASE_Q);
  const int64_t expected = next_dts_us_[index];
  const int64_t last = last_dts_us_[index];
  if (may_restart_ && expected != AV_NOPTS_VALUE) {
    const int64_t delta = dts_us - expected;
    // Example: expected 5 s, last 4.96 s, packet at 0.2 s. The delta of -4.8 s is within the 10 s
    // limit, but 0.2 + 0.1 < 4.96 counts as a jump. The shift grows by 4.8 s and the packet moves
    // to 5 s.
    const bool jumped = std::llabs(delta) > kJumpLimitUs || (last != AV_NOPTS_VALUE && dts_us + kStepBackLimitUs < last);
    if (jumped) {
      shift_us_ -= delta;
      const int64_t correction = av_rescale_q(delta, AV_TIME_BASE_Q, base);
      packet->dts -= correction;
      if (packet->pts != AV_NOPTS_VALUE) packet->pts -= correction;
      dts_us -= delta;
      LogLine(AV_LOG_INFO, "The input's clock jumped by " + std::to_string(delta / 1000) +
                               " ms: the times that follow are moved to continue");
    }
  }
  last_dts_us_[index] = dts_us;
  const int64_t duration_us = packet->duration > 0 ? av_rescale_q(packet->duration, base, AV_TIME_BASE_Q) : 0;
  next_dts_us_[index] = dts_us + duration_us;
}

}  // namespace tollimar::engine
