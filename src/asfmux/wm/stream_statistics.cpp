/*
 * Keeps running per-stream counts for the writer's statistics: OnWritten and OnDropped add to
 * totals and to a window of entries from the last second of sample time, and Fill and FillEx turn
 * these into reported rates. Times are in 100 ns units; the span used for averages runs from the
 * earliest time seen to the latest end of a written sample.
 */
#include "wm/stream_statistics.h"

#include <algorithm>
#include <cmath>

namespace tollimar::mux {

namespace {
constexpr int64_t kSecond = 10000000;

DWORD Clamp(double value) {
  // Negative, zero and NaN values give 0; values at or above the DWORD maximum saturate to it.
  if (!(value > 0)) return 0;
  return value >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<DWORD>(std::llround(value));
}
}  // namespace

void StreamStatistics::Remember(const Recent& entry) {
  // The first entry seeds both bounds; after that dropped entries can only lower the start, and
  // only written samples push the end.
  if (!any_time_) {
    first_time_ = entry.time;
    end_time_ = entry.time;
    any_time_ = true;
  }
  first_time_ = std::min(first_time_, entry.time);
  // Entries one second or more older than the newest are popped from the front; the entry just
  // pushed never qualifies, so the deque is never emptied here.
  last_second_.push_back(entry);
  while (last_second_.front().time <= entry.time - kSecond) last_second_.pop_front();
}

void StreamStatistics::OnWritten(int64_t time, int64_t duration, uint64_t bytes) {
  ++samples_;
  bytes_ += bytes;
  Remember({time, bytes, false});
  end_time_ = std::max(end_time_, time + std::max<int64_t>(duration, 0));
}

void StreamStatistics::OnDropped(int64_t time, uint64_t bytes) {
  ++dropped_samples_;
  dropped_bytes_ += bytes;
  Remember({time, bytes, true});
}

double StreamStatistics::SpanSeconds() const {
  return any_time_ ? static_cast<double>(end_time_ - first_time_) / kSecond : 0.0;
}

void StreamStatistics::Fill(DWORD expected_bitrate, double frame_rate, WM_WRITER_STATISTICS* stats) const {
  uint64_t recent_bytes = 0;
  uint64_t recent_samples = 0;
  for (const Recent& r : last_second_) {
    if (r.dropped) continue;
    recent_bytes += r.bytes;
    ++recent_samples;
  }
  const double span = SpanSeconds();
  stats->qwSampleCount = samples_;
  stats->qwByteCount = bytes_;
  stats->qwDroppedSampleCount = dropped_samples_;
  stats->qwDroppedByteCount = dropped_bytes_;
  // The window covers one second, so its byte total times 8 is bits per second: 50 written samples
  // of 1000 bytes in it give 400000.
  stats->dwCurrentBitrate = Clamp(static_cast<double>(recent_bytes) * 8);
  // Example: 1000000 bytes over a span of 2.5 s gives 3200000.
  stats->dwAverageBitrate = span > 0 ? Clamp(static_cast<double>(bytes_) * 8 / span) : 0;
  stats->dwExpectedBitrate = expected_bitrate;
  stats->dwCurrentSampleRate = static_cast<DWORD>(recent_samples);
  stats->dwAverageSampleRate = span > 0 ? Clamp(static_cast<double>(samples_) / span) : 0;
  // Without a frame rate: how many samples of the average size a second at the expected bitrate holds.
  const double average_sample_bytes = samples_ ? static_cast<double>(bytes_) / static_cast<double>(samples_) : 0;
  // Example without a frame rate: an expected 64000 bit/s and an average of 400 bytes per sample
  // give 64000 / 8 / 400 = 20.
  stats->dwExpectedSampleRate =
      frame_rate > 0 ? Clamp(frame_rate)
                     : (average_sample_bytes > 0 ? Clamp(expected_bitrate / 8.0 / average_sample_bytes) : 0);
}

void StreamStatistics::FillEx(uint64_t overhead_bytes, WM_WRITER_STATISTICS_EX* stats) const {
  const double span = SpanSeconds();
  uint32_t recent_drops = 0;
  for (const Recent& r : last_second_) recent_drops += r.dropped ? 1 : 0;
  stats->dwBitratePlusOverhead = span > 0 ? Clamp(static_cast<double>(bytes_ + overhead_bytes) * 8 / span) : 0;
  // Samples are written as they come: nothing waits in a queue and no codec runs.
  stats->dwCurrentSampleDropRateInQueue = 0;
  stats->dwCurrentSampleDropRateInCodec = 0;
  stats->dwCurrentSampleDropRateInMultiplexer = recent_drops;
  stats->dwTotalSampleDropsInQueue = 0;
  stats->dwTotalSampleDropsInCodec = 0;
  // The total saturates at the DWORD maximum instead of wrapping.
  stats->dwTotalSampleDropsInMultiplexer = static_cast<DWORD>(std::min<uint64_t>(dropped_samples_, 0xFFFFFFFFu));
}

}  // namespace tollimar::mux
