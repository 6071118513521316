#include "cleaning/file_shredder.h"

#include "cleaning/rename_no_replace.h"
#include "cleaning/unique_fd.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tollimar::cleaning {
namespace {

constexpr size_t kPatternBlock = 1 << 20;  // even, so every block starts with "0"
// Written data is sent to the device behind the writer in steps of this
// size, so that the flush at the end of a pass (and a stop) never waits for
// gigabytes of it.
constexpr int64_t kFlushBehindBytes = 16 << 20;

const std::vector<char>& PatternBlock() {
  static const std::vector<char> block = [] {
    std::vector<char> data(kPatternBlock);
    for (size_t i = 0; i < data.size(); ++i) data[i] = (i % 2 == 0) ? '0' : '1';
    return data;
  }();
  return block;
}

bool WriteAll(int fd, const char* data, size_t size, off_t offset) {
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, data, size, offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
    offset += n;
  }
  return true;
}

bool Sync(int fd) { return ::fsync(fd) == 0; }

QString SystemError(const char* what) {
  return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

// Starts writing the range just filled to the device and waits for the one
// before it, which bounds the data waiting to be written.
void FlushBehind(int fd, int64_t done) {
  if (done < kFlushBehindBytes || done % kFlushBehindBytes != 0) return;
  ::sync_file_range(fd, done - kFlushBehindBytes, kFlushBehindBytes, SYNC_FILE_RANGE_WRITE);
  if (done >= 2 * kFlushBehindBytes)
    ::sync_file_range(fd, done - 2 * kFlushBehindBytes, kFlushBehindBytes,
                      SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
}

// One pass writes the two-byte pattern from offset 0 while the offset is
// below the size, so an odd size grows by one byte; every pass ends with a
// flush to the device.
Result OverwritePasses(int fd, int64_t size, int passes, const std::stop_token& stop,
                       const ShredSteps& steps) {
  const int64_t end = size + (size % 2);
  const std::vector<char>& block = PatternBlock();
  const auto& write = steps.write ? steps.write : WriteAll;
  const auto& sync = steps.sync ? steps.sync : Sync;
  for (int pass = 0; pass < passes && end > 0; ++pass) {
    for (int64_t offset = 0; offset < end;) {
      if (stop.stop_requested()) return Result::Fail(QStringLiteral("stopped"));
      const size_t chunk = static_cast<size_t>(std::min<int64_t>(end - offset, kPatternBlock));
      if (!write(fd, block.data(), chunk, offset)) return Result::Fail(SystemError("cannot write"));
      offset += static_cast<int64_t>(chunk);
      FlushBehind(fd, offset);
    }
    if (!sync(fd)) return Result::Fail(SystemError("cannot flush"));
  }
  return Result::Ok();
}

}  // namespace

Result ShredFileTo(const std::string& path, int passes, uint32_t newName, std::stop_token stop,
                   const ShredSteps& steps) {
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (!fd.valid()) return Result::Fail(SystemError("cannot open"));
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return Result::Fail(SystemError("cannot examine"));
  if (!S_ISREG(info.st_mode)) return Result::Fail(QStringLiteral("not a regular file"));
  // Root may open any file for writing; a file nobody may write stays as it
  // is for root too.
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
    return Result::Fail(QStringLiteral("the file is read-only"));
  if (Result written = OverwritePasses(fd.get(), info.st_size, passes + 1, stop, steps); !written)
    return written;
  if (!fd.Close()) return Result::Fail(SystemError("cannot close"));

  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string renamed = folder + std::to_string(newName);
  // A failed rename leaves the overwritten file under its name; the file
  // that holds the new name (if any) is not touched.
  if (!RenameNoReplace(path, renamed)) return Result::Fail(SystemError("cannot rename"));
  if (::unlink(renamed.c_str()) != 0) return Result::Fail(SystemError("cannot delete"));
  return Result::Ok();
}

Result ShredFile(const std::string& path, int passes, std::stop_token stop) {
  return ShredFileTo(path, passes, QRandomGenerator::global()->bounded(100000u), std::move(stop));
}

std::vector<ShredOutcome> ShredFiles(const std::vector<std::string>& paths, std::stop_token stop,
                                     const std::function<void(const ShredOutcome&)>& onFile) {
  std::vector<ShredOutcome> outcomes;
  for (const std::string& path : paths) {
    if (stop.stop_requested()) break;
    outcomes.push_back(ShredOutcome{path, ShredFile(path, 1, stop)});
    if (onFile) onFile(outcomes.back());
  }
  return outcomes;
}

QString ShredErrorText(const QString& path) { return path + QStringLiteral("is error"); }

}  // namespace tollimar::cleaning
