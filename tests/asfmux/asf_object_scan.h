#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/guid.h"

namespace tollimar::mux::test {

std::vector<uint8_t> ReadFileBytes(const std::string& path);

// Offsets of every object with this id in the file's header (searched by its 16 id bytes).
std::vector<size_t> FindObjects(const std::vector<uint8_t>& bytes, const GUID& id);

uint16_t U16At(const std::vector<uint8_t>& bytes, size_t at);
uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at);
uint64_t U64At(const std::vector<uint8_t>& bytes, size_t at);

// The bitrate a file's stream bitrate record gives a stream number.
std::optional<uint32_t> StoredBitrate(const std::vector<uint8_t>& bytes, int stream);
// The average time per frame the extended stream properties give a stream number.
std::optional<uint64_t> StoredFrameTime(const std::vector<uint8_t>& bytes, int stream);
// The average bytes per second of the first audio stream's wave format.
std::optional<uint32_t> StoredAverageBytesPerSecond(const std::vector<uint8_t>& bytes);
// Stream numbers of the stream properties objects, in file order.
std::vector<int> StoredStreamNumbers(const std::vector<uint8_t>& bytes);

}  // namespace tollimar::mux::test
