/*
 * Collects key frames with their packet placements and writes a simple index object. The index has
 * one entry per second up to a given end time, each pointing at the last key frame at or before
 * that second.
 */
#include "wm/asf_index.h"

#include <algorithm>

#include "wm/asf_guids.h"
#include "wm/byte_writer.h"

namespace tollimar::mux::asf {

void SimpleIndexBuilder::AddKeyFrame(uint64_t time, const PacketPlacement& placement) {
  // Samples arrive in time order on one stream; a late one is placed by time.
  KeyFrame frame{time, placement};
  // upper_bound places a frame after any with an equal time, so equal times keep their arrival
  // order.
  auto at = std::upper_bound(key_frames_.begin(), key_frames_.end(), time,
                             [](uint64_t t, const KeyFrame& k) { return t < k.time; });
  key_frames_.insert(at, frame);
}

std::vector<uint8_t> SimpleIndexBuilder::Build(const GUID& file_id, uint64_t end_time) const {
  std::vector<uint8_t> bytes;
  ByteWriter w(&bytes);
  WriteIndexObject(w, file_id, end_time);
  return bytes;
}

void SimpleIndexBuilder::WriteIndexObject(ByteWriter& w, const GUID& file_id, uint64_t end_time) const {
  const ObjectScope object(w, kSimpleIndexObject);
  // Entries cover second 0 through end_time: an end_time of 25,000,000 gives 3 entries, at 0, 1
  // and 2 s.
  const uint64_t entries = end_time / kInterval + 1;
  uint32_t max_count = 0;
  for (const KeyFrame& k : key_frames_) max_count = std::max(max_count, std::min<uint32_t>(k.placement.packet_count, 0xFFFF));
  w.Guid(file_id);
  w.U64(kInterval);
  w.U32(max_count);
  w.U32(static_cast<uint32_t>(entries));
  size_t next = 0;
  for (uint64_t i = 0; i < entries; ++i) {
    const uint64_t time = i * kInterval;
    while (next + 1 < key_frames_.size() && key_frames_[next + 1].time <= time) ++next;
    const PacketPlacement& p = key_frames_[next].placement;
    w.U32(p.first_packet);
    w.U16(static_cast<uint16_t>(std::min<uint32_t>(p.packet_count, 0xFFFF)));
  }
}

}  // namespace tollimar::mux::asf
