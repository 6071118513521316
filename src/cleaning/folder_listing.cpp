/*
 * Lists a folder's entries through one open descriptor and reads type, size, times and identity
 * with statx relative to that descriptor for the entries that need it. ListFolder takes each
 * entry's type from readdir and calls StatAt only when that type is unknown or is a file the
 * caller asks about. IdentityOf and the folder's own identity come from lstat and fstat in the
 * same device and inode form.
 */
#include "cleaning/folder_listing.h"

#include "cleaning/unique_fd.h"

#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace tollimar::cleaning {
namespace {

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

EntryType TypeOfDirent(unsigned char type) {
  switch (type) {
    case DT_DIR: return EntryType::Folder;
    case DT_REG: return EntryType::File;
    case DT_UNKNOWN: return EntryType::Unknown;
    // Symbolic links, sockets, pipes and devices all become Other.
    default: return EntryType::Other;
  }
}

EntryType TypeOfMode(unsigned mode) {
  if (S_ISDIR(mode)) return EntryType::Folder;
  if (S_ISREG(mode)) return EntryType::File;
  return EntryType::Other;
}

int64_t Nanoseconds(const struct statx_timestamp& t) {
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

bool StatAt(int dirFd, const char* name, EntryStatus& status) {
  struct statx info {};
  // Neither following a link nor triggering an automount keeps the examination on the entry
  // itself.
  if (::statx(dirFd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
              STATX_TYPE | STATX_INO | STATX_SIZE | STATX_MTIME | STATX_CTIME | STATX_BTIME,
              &info) != 0)
    return false;
  // makedev rebuilds the device number in the form fstat and lstat report, so identities from all
  // of them compare equal.
  status.identity = FileIdentity{makedev(info.stx_dev_major, info.stx_dev_minor), info.stx_ino};
  status.type = TypeOfMode(info.stx_mode);
  status.size = static_cast<int64_t>(info.stx_size);
  status.modifiedNs = Nanoseconds(info.stx_mtime);
  // Where the file system reports no birth time, the change time fills in.
  status.createdNs =
      (info.stx_mask & STATX_BTIME) ? Nanoseconds(info.stx_btime) : Nanoseconds(info.stx_ctime);
  return true;
}

}  // namespace

bool IdentityOf(const std::string& path, FileIdentity& identity) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return false;
  identity = FileIdentity{info.st_dev, info.st_ino};
  return true;
}

FolderListing ListFolder(const std::string& path, bool followLink,
                         const std::function<bool(std::string_view)>& wantsStatus) {
  FolderListing listing;
  const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW);
  UniqueFd fd(::open(path.c_str(), flags));
  if (!fd.valid()) return listing;
  struct stat folder {};
  if (::fstat(fd.get(), &folder) != 0) return listing;
  std::unique_ptr<DIR, DirCloser> dir(::fdopendir(fd.get()));
  if (!dir) return listing;
  // Once fdopendir succeeds, the DIR closes the descriptor; releasing it keeps UniqueFd from
  // closing it a second time, while a failed fdopendir leaves it to UniqueFd.
  fd.Release();  // the DIR owns it now
  listing.opened = true;
  listing.identity = FileIdentity{folder.st_dev, folder.st_ino};
  std::vector<FolderEntry>& entries = listing.entries;
  const int dirFd = ::dirfd(dir.get());
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name(entry->d_name);
    if (name == "." || name == "..") continue;
    FolderEntry item;
    // d_name lies in storage the next readdir may reuse, so it is copied before the loop goes on.
    item.name = name;
    item.type = TypeOfDirent(entry->d_type);
    // wantsStatus is asked only about entries readdir marks as regular files; folders never get a
    // status here.
    const bool needsStatus = item.type == EntryType::Unknown ||
                              (item.type == EntryType::File && wantsStatus(name));
    if (needsStatus) {
      // Examined relative to the open folder: no walk along the whole path.
      if (!StatAt(dirFd, entry->d_name, item.status)) continue;
      item.hasStatus = true;
      item.type = item.status.type;
    }
    entries.push_back(std::move(item));
  }
  return listing;
}

}  // namespace tollimar::cleaning
