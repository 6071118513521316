#pragma once

#include "cleaning/unique_fd.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>

namespace tollimar::cleaning {

// Lets a long read be stopped, and tells its owner after every block that
// the work goes on (progress).
struct ReadControl {
  std::stop_token stop;
  std::function<void()> onBlock;

  bool Stopped() const { return stop.stop_requested(); }
  void Block() const {
    if (onBlock) onBlock();
  }
};

// Opens a regular file for reading without following a symbolic link at the
// end of the path; anything else (a folder, a pipe, a device) is refused.
UniqueFd OpenRegularFileForReading(const std::string& path);

// The CRC-32 of the whole file (0 for an empty file). A file that cannot be
// opened or read yields 0; a stopped read yields the value of the bytes read
// so far.
uint32_t FileChecksum(const std::string& path, const ReadControl& control = {});

// The CRC-32 of the first `limit` bytes of the file (all of it when it is
// shorter); nothing when the file cannot be read or the read was stopped.
std::optional<uint32_t> PrefixChecksum(const std::string& path, int64_t limit,
                                       const ReadControl& control = {});

// What one read of a file's first bytes tells.
struct FileHead {
  bool whole = false;  // the file ended within the first `limit` bytes
  uint32_t crc = 0;    // CRC-32 of the first `limit` bytes, unless `whole`
  std::string bytes;   // the whole content, when `whole`
};

// Reads up to `limit` bytes (at most 1 MiB) from the start of the file;
// nothing when the file cannot be read or the read was stopped.
std::optional<FileHead> ReadFileHead(const std::string& path, int64_t limit,
                                     const ReadControl& control = {});

enum class Comparison { Equal, Different, Unreadable, Stopped };

// The CRC-32 of the last `limit` bytes (at most 1 MiB) of a file of `size`
// bytes; nothing when it cannot be read or is shorter now.
std::optional<uint32_t> TailChecksum(const std::string& path, int64_t size, int64_t limit);

// Whether the file holds exactly `bytes` (at most 1 MiB).
Comparison CompareFileWithBytes(const std::string& path, const std::string& bytes,
                                const ReadControl& control = {});

// Compares two files byte by byte, stopping at the first difference.
Comparison CompareFileContents(const std::string& a, const std::string& b,
                               const ReadControl& control = {});

}  // namespace tollimar::cleaning
