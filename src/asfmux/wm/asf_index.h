#pragma once

#include <vector>

#include "kit/guid.h"
#include "wm/asf_packetizer.h"
#include "wm/byte_writer.h"

namespace tollimar::mux::asf {

// The simple index of one video stream: for every second of presentation
// time, the packets holding the last key frame at or before it.
class SimpleIndexBuilder {
 public:
  static constexpr uint64_t kInterval = 10000000;  // one second in 100 ns units

  void AddKeyFrame(uint64_t time, const PacketPlacement& placement);
  bool Empty() const { return key_frames_.empty(); }
  // The index object, with entries up to end_time (100 ns).
  std::vector<uint8_t> Build(const GUID& file_id, uint64_t end_time) const;

 private:
  void WriteIndexObject(ByteWriter& w, const GUID& file_id, uint64_t end_time) const;

  struct KeyFrame {
    uint64_t time;
    PacketPlacement placement;
  };
  std::vector<KeyFrame> key_frames_;
};

}  // namespace tollimar::mux::asf
