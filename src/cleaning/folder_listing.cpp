#include "cleaning/folder_listing.h"

#include "cleaning/unique_fd.h"

#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace tollimar::cleaning {
namespace {

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

EntryType TypeOfDirent(unsigned char type) {
  switch (type) {
    case DT_DIR: return EntryType::kFolder;
    case DT_REG: return EntryType::kFile;
    case DT_UNKNOWN: return EntryType::kUnknown;
    default: return EntryType::kOther;
  }
}

EntryType TypeOfMode(unsigned mode) {
  if (S_ISDIR(mode)) return EntryType::kFolder;
  if (S_ISREG(mode)) return EntryType::kFile;
  return EntryType::kOther;
}

int64_t Nanoseconds(const struct statx_timestamp& t) {
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

}  // namespace

std::vector<FolderEntry> ListFolder(const std::string& path, bool follow_link) {
  std::vector<FolderEntry> entries;
  const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (follow_link ? 0 : O_NOFOLLOW);
  UniqueFd fd(::open(path.c_str(), flags));
  if (!fd.valid()) return entries;
  std::unique_ptr<DIR, DirCloser> dir(::fdopendir(fd.get()));
  if (!dir) return entries;
  fd.Release();  // the DIR owns it now
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name(entry->d_name);
    if (name == "." || name == "..") continue;
    entries.push_back({std::string(name), TypeOfDirent(entry->d_type)});
  }
  return entries;
}

bool StatEntry(const std::string& path, EntryStatus& status) {
  struct statx info {};
  if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
              STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_CTIME | STATX_BTIME, &info) != 0)
    return false;
  status.type = TypeOfMode(info.stx_mode);
  status.size = static_cast<int64_t>(info.stx_size);
  status.modified_ns = Nanoseconds(info.stx_mtime);
  status.created_ns =
      (info.stx_mask & STATX_BTIME) ? Nanoseconds(info.stx_btime) : Nanoseconds(info.stx_ctime);
  return true;
}

}  // namespace tollimar::cleaning
