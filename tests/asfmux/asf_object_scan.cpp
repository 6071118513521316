/*
 * Reads ASF bytes directly for the tests, without any demuxer. A whole file is loaded, then the
 * header region is scanned byte by byte for the 16 id bytes of a given object. Each match offset
 * is the start of an object whose 24-byte head (id plus 64-bit size) comes before its fields. The
 * extractors read little-endian fields at fixed offsets from each match and return the first match
 * that fits.
 */
#include "asf_object_scan.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "wm/asf_guids.h"

namespace tollimar::mux::test {

// A file that cannot be opened yields an empty vector, because the stream iterator starts at its
// end.
std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Little-endian: the bytes 0x34 0x12 give 0x1234. The caller must keep at + 1 inside b, because
// operator[] does no bounds check.
uint16_t U16At(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint32_t>(U16At(b, at)) | static_cast<uint32_t>(U16At(b, at + 2)) << 16;
}

uint64_t U64At(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint64_t>(U32At(b, at)) | static_cast<uint64_t>(U32At(b, at + 4)) << 32;
}

// Files under 30 bytes give no matches. The header object's own size at offset 16, clamped to the
// file size, ends the scan, and each match needs its 24-byte head inside that bound. With a header
// size of 5000, candidates run from 0 to 4976. Any byte run equal to the id counts as a match,
// even inside data.
std::vector<size_t> FindObjects(const std::vector<uint8_t>& bytes, const GUID& id) {
  uint8_t pattern[16];
  GuidToBytes(id, pattern);
  std::vector<size_t> found;
  if (bytes.size() < 30) return found;
  const size_t header_end = std::min<size_t>(bytes.size(), U64At(bytes, 16));
  for (size_t at = 0; at + 24 <= header_end; ++at)
    if (std::memcmp(&bytes[at], pattern, 16) == 0) found.push_back(at);
  return found;
}

std::optional<uint32_t> StoredBitrate(const std::vector<uint8_t>& bytes, int stream) {
  for (size_t at : FindObjects(bytes, asf::kStreamBitratePropertiesObject)) {
    // A record count sits after the 24-byte head, and 6-byte records follow from +26, each holding
    // 2 flag bytes and a 4-byte bitrate. Record i = 2 starts at +38.
    const uint16_t count = U16At(bytes, at + 24);
    for (uint16_t i = 0; i < count; ++i) {
      const size_t record = at + 26 + 6u * i;
      // The stream number is the low 7 bits of the flags.
      if ((U16At(bytes, record) & 0x7F) == stream) return U32At(bytes, record + 2);
    }
  }
  return std::nullopt;
}

std::optional<uint64_t> StoredFrameTime(const std::vector<uint8_t>& bytes, int stream) {
  for (size_t at : FindObjects(bytes, asf::kExtendedStreamPropertiesObject))
    if (U16At(bytes, at + 72) == stream) return U64At(bytes, at + 76);
  return std::nullopt;
}

std::optional<uint32_t> StoredAverageBytesPerSecond(const std::vector<uint8_t>& bytes) {
  uint8_t audio[16];
  GuidToBytes(asf::kAudioMedia, audio);
  for (size_t at : FindObjects(bytes, asf::kStreamPropertiesObject))
    if (std::memcmp(&bytes[at + 24], audio, 16) == 0) return U32At(bytes, at + 78 + 8);
  return std::nullopt;
}

std::vector<int> StoredStreamNumbers(const std::vector<uint8_t>& bytes) {
  std::vector<int> numbers;
  // The low 7 bits of the flags at +72 give the stream number.
  for (size_t at : FindObjects(bytes, asf::kStreamPropertiesObject)) numbers.push_back(U16At(bytes, at + 72) & 0x7F);
  return numbers;
}

}  // namespace tollimar::mux::test
