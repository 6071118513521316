#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "kit/com_types.h"

namespace tollimar::mux::asf {

// One sample as the data object carries it.
struct MediaObject {
  uint8_t stream = 0;
  bool key_frame = false;
  uint8_t number = 0;  // per stream, counting up and wrapping
  uint32_t presentation_ms = 0;
  uint32_t send_ms = 0;
  const uint8_t* data = nullptr;
  uint32_t size = 0;
};

// Where an object landed: the packet it starts in and how many it touches.
struct PacketPlacement {
  uint32_t first_packet = 0;
  uint32_t packet_count = 0;
};

// Packs media objects into fixed-size data packets, splitting an object over
// as many packets as it needs. Each packet holds several payloads; an object's
// payloads carry its size, offset and presentation time.
class AsfPacketizer {
 public:
  using Sink = std::function<HRESULT(const uint8_t* packet, size_t size)>;

  AsfPacketizer(uint32_t packet_size, Sink sink);

  HRESULT AddObject(const MediaObject& object, PacketPlacement* placement);
  // Sends the packet being filled, if any.
  HRESULT Flush();

  uint64_t PacketCount() const { return packets_sent_ + (open_ ? 1 : 0); }
  // Bytes of payload headers, packet headers and padding written for a stream.
  uint64_t OverheadBytes(uint8_t stream) const { return overhead_[stream & 0x7F]; }

  static constexpr uint32_t kPacketHeaderSize = 14;
  static constexpr uint32_t kPayloadHeaderSize = 17;
  static constexpr uint32_t kMaxPayloadsPerPacket = 63;

 private:
  void OpenPacket(uint32_t send_ms, uint8_t stream);
  void AppendPayload(const MediaObject& object, uint32_t offset, uint32_t length);

  uint32_t packet_size_;
  Sink sink_;
  std::vector<uint8_t> packet_;
  size_t used_ = 0;
  bool open_ = false;
  uint32_t payloads_ = 0;
  uint8_t first_stream_ = 0;
  uint64_t packets_sent_ = 0;
  std::array<uint64_t, 128> overhead_{};
};

}  // namespace tollimar::mux::asf
