#include "cleaning/file_shredder.h"

#include "cleaning/unique_fd.h"

#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tollimar::cleaning {
namespace {

constexpr size_t kPatternBlock = 1 << 20;  // even, so every block starts with "0"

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

// One pass writes the two-byte pattern from offset 0 while the offset is
// below the size, so an odd size grows by one byte.
bool OverwritePasses(int fd, int64_t size, int passes) {
  const int64_t end = size + (size % 2);
  const std::vector<char>& block = PatternBlock();
  for (int pass = 0; pass < passes && end > 0; ++pass) {
    for (int64_t offset = 0; offset < end;) {
      const size_t chunk = static_cast<size_t>(std::min<int64_t>(end - offset, kPatternBlock));
      if (!WriteAll(fd, block.data(), chunk, offset)) return false;
      offset += static_cast<int64_t>(chunk);
    }
    if (::fsync(fd) != 0) return false;
  }
  return true;
}

// Renames without ever replacing a file that already has the new name.
bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without the flag: a hard link fails when the name exists.
  if (::link(from.c_str(), to.c_str()) == 0) return ::unlink(from.c_str()) == 0;
  if (errno == EEXIST) return false;
  struct stat existing {};
  if (::lstat(to.c_str(), &existing) == 0 || errno != ENOENT) return false;
  return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

bool ShredFileTo(const std::string& path, int passes, uint32_t new_name) {
  UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (!fd.valid()) return false;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  if (!OverwritePasses(fd.get(), info.st_size, passes + 1)) return false;
  if (!fd.Close()) return false;

  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string renamed = folder + std::to_string(new_name);
  // A failed rename leaves the overwritten file under its name; the file
  // that holds the new name (if any) is not touched.
  if (!RenameNoReplace(path, renamed)) return false;
  return ::unlink(renamed.c_str()) == 0;
}

bool ShredFile(const std::string& path, int passes) {
  return ShredFileTo(path, passes, QRandomGenerator::global()->bounded(100000u));
}

QString ShredErrorText(const QString& path) { return path + QStringLiteral("is error"); }

}  // namespace tollimar::cleaning
