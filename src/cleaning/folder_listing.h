#pragma once

#include "cleaning/group_records.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <string>
#include <vector>

namespace tollimar::cleaning {

enum class EntryType { Folder, File, Other, Unknown };

// The type, size and times of one entry, never following a link.
struct EntryStatus {
  EntryType type = EntryType::Other;
  int64_t size = 0;
  int64_t modifiedNs = 0;
  int64_t createdNs = 0;  // birth time where the file system keeps one, else change time
  FileIdentity identity;
};

struct FolderEntry {
  std::string name;
  EntryType type = EntryType::Unknown;
  bool hasStatus = false;
  EntryStatus status;
};

// One folder's entries and the identity of the folder itself, which tells a
// folder reached twice (through a link, a bind mount or an overlapping root)
// from another.
struct FolderListing {
  bool opened = false;
  FileIdentity identity;
  std::vector<FolderEntry> entries;
};

// The entries of a folder in the order the file system returns them, "."
// and ".." left out. Files for which `wantsStatus` says yes, and entries of
// unknown type, come with their status; an entry that vanished before it
// could be examined is left out. With `followLink` false a symbolic link in
// place of the folder is not opened. An unreadable folder gives no entries
// and is not opened.
FolderListing ListFolder(const std::string& path, bool followLink,
                         const std::function<bool(std::string_view)>& wantsStatus);

// The identity of the file or folder at `path`, not following a link at its
// end; false when it cannot be examined.
bool IdentityOf(const std::string& path, FileIdentity& identity);

}  // namespace tollimar::cleaning
