/*
 * Builds each fixed-size data packet in one reused buffer. OpenPacket writes the 14-byte header,
 * AppendPayload adds 17-byte payload headers with their data, and Flush pads the rest and hands
 * the packet to the sink. AddObject drives these calls, splitting objects across packets and
 * recording placements.
 */
#include "wm/asf_packetizer.h"

#include <algorithm>
#include <cstring>

namespace tollimar::mux::asf {

namespace {

// Packet header layout.
constexpr uint8_t kErrorCorrectionFlags = 0x82;  // present, two bytes of data
constexpr uint8_t kLengthTypeFlags = 0x11;       // several payloads, padding length as a WORD
constexpr uint8_t kPropertyFlags = 0x5D;         // BYTE replicated length, DWORD offset, BYTE object number and stream
constexpr uint8_t kPayloadLengthTypeWord = 0x80;
// The header holds flags and two error correction bytes, then length type and property flags,
// padding length at 5, send time at 7, duration at 11 and payload flags at 13.
constexpr size_t kPaddingLengthAt = 5;
constexpr size_t kPayloadFlagsAt = 13;
constexpr uint8_t kReplicatedDataSize = 8;  // object size and presentation time

void PutU16(uint8_t* at, uint16_t v) {
  at[0] = static_cast<uint8_t>(v);
  at[1] = static_cast<uint8_t>(v >> 8);
}

void PutU32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

AsfPacketizer::AsfPacketizer(uint32_t packet_size, Sink sink)
    : packet_size_(packet_size), sink_(std::move(sink)), packet_(packet_size) {}

void AsfPacketizer::OpenPacket(uint32_t send_ms, uint8_t stream) {
  uint8_t* p = packet_.data();
  p[0] = kErrorCorrectionFlags;
  p[1] = 0;
  p[2] = 0;
  p[3] = kLengthTypeFlags;
  p[4] = kPropertyFlags;
  PutU16(p + kPaddingLengthAt, 0);
  PutU32(p + 7, send_ms);
  PutU16(p + 11, 0);  // duration
  p[kPayloadFlagsAt] = kPayloadLengthTypeWord;
  used_ = kPacketHeaderSize;
  payloads_ = 0;
  first_stream_ = stream;
  open_ = true;
}

void AsfPacketizer::AppendPayload(const MediaObject& object, uint32_t offset, uint32_t length) {
  uint8_t* p = packet_.data() + used_;
  p[0] = static_cast<uint8_t>((object.stream & 0x7F) | (object.key_frame ? 0x80 : 0));
  p[1] = object.number;
  PutU32(p + 2, offset);
  p[6] = kReplicatedDataSize;
  PutU32(p + 7, object.size);
  PutU32(p + 11, object.presentation_ms);
  PutU16(p + 15, static_cast<uint16_t>(length));
  std::memcpy(p + kPayloadHeaderSize, object.data + offset, length);
  used_ += kPayloadHeaderSize + length;
  ++payloads_;
  // The low six bits of the payload flags hold the payload count, which is why a packet stops at
  // 63 payloads.
  packet_[kPayloadFlagsAt] = static_cast<uint8_t>(kPayloadLengthTypeWord | payloads_);
  overhead_[object.stream & 0x7F] += kPayloadHeaderSize;
}

HRESULT AsfPacketizer::Flush() {
  if (!open_) return S_OK;
  const size_t padding = packet_size_ - used_;
  PutU16(packet_.data() + kPaddingLengthAt, static_cast<uint16_t>(padding));
  std::memset(packet_.data() + used_, 0, padding);
  // Packet header and padding are charged to the stream that opened the packet.
  overhead_[first_stream_ & 0x7F] += kPacketHeaderSize + padding;
  open_ = false;
  ++packets_sent_;
  return sink_(packet_.data(), packet_size_);
}

HRESULT AsfPacketizer::AddObject(const MediaObject& object, PacketPlacement* placement) {
  uint32_t offset = 0;
  bool first = true;
  // The first pass always runs, so a zero-size object still gets one payload.
  while (first || offset < object.size) {
    // A packet is full at 63 payloads, or when a payload header and one data byte no longer fit.
    const bool full = open_ && (payloads_ == kMaxPayloadsPerPacket || used_ + kPayloadHeaderSize + 1 > packet_size_);
    if (full) {
      if (HRESULT hr = Flush(); FAILED(hr)) return hr;
    }
    if (!open_) OpenPacket(object.send_ms, object.stream);
    if (first) {
      placement->first_packet = static_cast<uint32_t>(packets_sent_);
      first = false;
    }
    const auto room = static_cast<uint32_t>(packet_size_ - used_ - kPayloadHeaderSize);
    const uint32_t length = std::min(room, object.size - offset);
    AppendPayload(object, offset, length);
    offset += length;
  }
  // The count includes the packet still open. Example: 2000 bytes in empty 1000-byte packets go
  // 969, 969 and 62 bytes into packets 0 to 2, giving 3.
  placement->packet_count = static_cast<uint32_t>(packets_sent_) - placement->first_packet + 1;
  return S_OK;
}

}  // namespace tollimar::mux::asf
