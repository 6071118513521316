#pragma once

#include <condition_variable>
#include <mutex>
#include <vector>

#include "kit/com_types.h"

namespace tollimar::mux::host {

// Keeps the streams of a graph close together: a stream waits before
// delivering a sample that would run more than a window ahead of the
// slowest stream still going.
class StreamClock {
 public:
  StreamClock(int streams, REFERENCE_TIME window);

  // Blocks while the sample at `time` of stream `index` would run too far ahead.
  void WaitTurn(int index, REFERENCE_TIME time);
  void Finished(int index);

 private:
  bool MayDeliver(int index, REFERENCE_TIME time) const;

  std::mutex lock_;
  std::condition_variable moved_;
  std::vector<REFERENCE_TIME> positions_;
  std::vector<bool> finished_;
  REFERENCE_TIME window_;
};

}  // namespace tollimar::mux::host
