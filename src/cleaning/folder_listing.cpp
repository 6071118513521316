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

bool StatAt(int dir_fd, const char* name, EntryStatus& status) {
  struct statx info {};
  if (::statx(dir_fd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
              STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_CTIME | STATX_BTIME, &info) != 0)
    return false;
  status.type = TypeOfMode(info.stx_mode);
  status.size = static_cast<int64_t>(info.stx_size);
  status.modified_ns = Nanoseconds(info.stx_mtime);
  status.created_ns =
      (info.stx_mask & STATX_BTIME) ? Nanoseconds(info.stx_btime) : Nanoseconds(info.stx_ctime);
  return true;
}

}  // namespace

std::vector<FolderEntry> ListFolder(const std::string& path, bool follow_link,
                                    const std::function<bool(std::string_view)>& wants_status) {
  std::vector<FolderEntry> entries;
  const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (follow_link ? 0 : O_NOFOLLOW);
  UniqueFd fd(::open(path.c_str(), flags));
  if (!fd.valid()) return entries;
  std::unique_ptr<DIR, DirCloser> dir(::fdopendir(fd.get()));
  if (!dir) return entries;
  fd.Release();  // the DIR owns it now
  const int dir_fd = ::dirfd(dir.get());
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name(entry->d_name);
    if (name == "." || name == "..") continue;
    FolderEntry item;
    item.name = name;
    item.type = TypeOfDirent(entry->d_type);
    const bool needs_status = item.type == EntryType::kUnknown ||
                              (item.type == EntryType::kFile && wants_status(name));
    if (needs_status) {
      // Examined relative to the open folder: no walk along the whole path.
      if (!StatAt(dir_fd, entry->d_name, item.status)) continue;
      item.has_status = true;
      item.type = item.status.type;
    }
    entries.push_back(std::move(item));
  }
  return entries;
}

}  // namespace tollimar::cleaning
