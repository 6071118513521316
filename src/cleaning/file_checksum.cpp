/*
 * Reads regular files in 1 MiB blocks to compute CRC-32 values over a whole file, its start or its
 * end, and to compare a file with given bytes or with another file. Every reader opens through
 * OpenRegularFileForReading and reads into one of two thread-local buffers, so after a thread's
 * first use no call allocates per file. The ReadControl is told after each block and its stop
 * token is tested then, which is the only point where a stop takes effect; TailChecksum reads
 * without one.
 */
#include "cleaning/file_checksum.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>
#include <zlib.h>

namespace tollimar::cleaning {
namespace {

constexpr size_t kBlockBytes = 1 << 20;

// One block buffer per thread and use, reused across files so that small
// files cost no allocation.
char* Buffer(int which) {
  // Two buffers let CompareFileContents hold one block of each file at the same time.
  thread_local std::vector<char> buffers[2];
  std::vector<char>& buffer = buffers[which];
  if (buffer.empty()) buffer.resize(kBlockBytes);
  return buffer.data();
}

// Reads up to `wanted` bytes, retrying short reads; returns the number read
// (short only at the end of the file) or -1 on an error.
ssize_t ReadFully(int fd, char* data, size_t wanted) {
  size_t done = 0;
  while (done < wanted) {
    const ssize_t n = ::read(fd, data + done, wanted - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    // A read of zero bytes is end of file, so a short total is returned as it is.
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

uint32_t Crc(uint32_t crc, const char* data, size_t size) {
  return static_cast<uint32_t>(
      crc32_z(crc, reinterpret_cast<const Bytef*>(data), static_cast<z_size_t>(size)));
}

// CRC-32 of the first `limit` bytes (limit < 0: all); the bool is false when
// reading failed or was stopped.
std::pair<uint32_t, bool> ChecksumOf(const std::string& path, int64_t limit,
                                     const ReadControl& control) {
  UniqueFd fd = OpenRegularFileForReading(path);
  if (!fd.valid()) return {0, false};
  // Read-ahead advice is given only when more than one block may be read.
  if (limit < 0 || limit > static_cast<int64_t>(kBlockBytes))
    ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
  // zlib returns the starting CRC value when given a null buffer.
  uint32_t crc = Crc(0, nullptr, 0);
  char* buffer = Buffer(0);
  int64_t left = limit;
  while (limit < 0 || left > 0) {
    const size_t wanted = (limit < 0 || left > static_cast<int64_t>(kBlockBytes))
                              ? kBlockBytes
                              : static_cast<size_t>(left);
    const ssize_t n = ReadFully(fd.get(), buffer, wanted);
    if (n < 0) return {crc, false};
    crc = Crc(crc, buffer, static_cast<size_t>(n));
    // A short block means the file ended. Example: a 3 MiB limit on a 2.5 MiB file reads 1 MiB, 1
    // MiB, then 0.5 MiB and stops here with success.
    if (static_cast<size_t>(n) < wanted) break;
    left -= n;
    control.Block();
    if (control.Stopped()) return {crc, false};
  }
  return {crc, true};
}

}  // namespace

UniqueFd OpenRegularFileForReading(const std::string& path) {
  // O_NONBLOCK keeps a pipe put in the file's place from blocking the open.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (!fd.valid()) return fd;
  struct stat info {};
  // The type is checked on the opened descriptor, so it describes the very file that was opened,
  // not whatever the path names later.
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return UniqueFd();
  return fd;
}

std::optional<FileHead> ReadFileHead(const std::string& path, int64_t limit,
                                     const ReadControl& control) {
  UniqueFd fd = OpenRegularFileForReading(path);
  if (!fd.valid()) return std::nullopt;
  // One byte more than asked tells whether the file ends within the head.
  const size_t wanted = static_cast<size_t>(std::min<int64_t>(limit, kBlockBytes - 1)) + 1;
  char* buffer = Buffer(0);
  const ssize_t n = ReadFully(fd.get(), buffer, wanted);
  control.Block();
  // The stop is tested only after the read, so a stopped call still costs one read.
  if (n < 0 || control.Stopped()) return std::nullopt;
  FileHead head;
  head.whole = static_cast<size_t>(n) < wanted;
  if (head.whole)
    head.bytes.assign(buffer, static_cast<size_t>(n));
  else
    head.crc = Crc(Crc(0, nullptr, 0), buffer, wanted - 1);
  return head;
}

std::optional<uint32_t> TailChecksum(const std::string& path, int64_t size, int64_t limit) {
  UniqueFd fd = OpenRegularFileForReading(path);
  if (!fd.valid()) return std::nullopt;
  // Example: size 5 MiB with limit 64 KiB reads the 65536 bytes that start at offset 5 MiB - 64
  // KiB.
  const size_t wanted = static_cast<size_t>(std::min<int64_t>({limit, size, static_cast<int64_t>(kBlockBytes)}));
  char* buffer = Buffer(1);
  size_t done = 0;
  while (done < wanted) {
    const ssize_t n = ::pread(fd.get(), buffer + done, wanted - done,
                              static_cast<off_t>(size - static_cast<int64_t>(wanted) + static_cast<int64_t>(done)));
    if (n < 0 && errno == EINTR) continue;
    // Zero bytes before wanted is reached means the file is now shorter than size.
    if (n <= 0) return std::nullopt;
    done += static_cast<size_t>(n);
  }
  return Crc(Crc(0, nullptr, 0), buffer, wanted);
}

Comparison CompareFileWithBytes(const std::string& path, const std::string& bytes,
                                const ReadControl& control) {
  // The read of bytes.size() + 1 bytes must fit in the 1 MiB buffer.
  if (bytes.size() >= kBlockBytes) return Comparison::Unreadable;
  UniqueFd fd = OpenRegularFileForReading(path);
  if (!fd.valid()) return Comparison::Unreadable;
  char* buffer = Buffer(1);
  const ssize_t n = ReadFully(fd.get(), buffer, bytes.size() + 1);
  control.Block();
  if (control.Stopped()) return Comparison::Stopped;
  if (n < 0) return Comparison::Unreadable;
  // A file longer than bytes returns bytes.size() + 1 and so is Different, without the rest being
  // read.
  return static_cast<size_t>(n) == bytes.size() &&
                 std::memcmp(buffer, bytes.data(), bytes.size()) == 0
             ? Comparison::Equal
             : Comparison::Different;
}

uint32_t FileChecksum(const std::string& path, const ReadControl& control) {
  return ChecksumOf(path, -1, control).first;
}

std::optional<uint32_t> PrefixChecksum(const std::string& path, int64_t limit,
                                       const ReadControl& control) {
  const auto [crc, ok] = ChecksumOf(path, limit, control);
  if (!ok) return std::nullopt;
  return crc;
}

Comparison CompareFileContents(const std::string& a, const std::string& b,
                               const ReadControl& control) {
  UniqueFd fdA = OpenRegularFileForReading(a);
  UniqueFd fdB = OpenRegularFileForReading(b);
  if (!fdA.valid() || !fdB.valid()) return Comparison::Unreadable;
  char* bufferA = Buffer(0);
  char* bufferB = Buffer(1);
  for (bool first = true;; first = false) {
    const ssize_t readA = ReadFully(fdA.get(), bufferA, kBlockBytes);
    const ssize_t readB = ReadFully(fdB.get(), bufferB, kBlockBytes);
    if (readA < 0 || readB < 0) return Comparison::Unreadable;
    // Unequal counts mean one file ended before the other; with equal counts only the bytes
    // actually read are compared.
    if (readA != readB || std::memcmp(bufferA, bufferB, static_cast<size_t>(readA)) != 0)
      return Comparison::Different;
    // Both files ended at the same offset with equal bytes; two empty files reach this on the
    // first pass.
    if (static_cast<size_t>(readA) < kBlockBytes) return Comparison::Equal;
    if (first) {  // a large file: tell the system it is read straight through
      ::posix_fadvise(fdA.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
      ::posix_fadvise(fdB.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    }
    control.Block();
    if (control.Stopped()) return Comparison::Stopped;
  }
}

}  // namespace tollimar::cleaning
