#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tollimar::cleaning {

enum class EntryType { kFolder, kFile, kOther, kUnknown };

struct FolderEntry {
  std::string name;
  EntryType type = EntryType::kUnknown;
};

// The entries of a folder in the order the file system returns them, "."
// and ".." left out. With `follow_link` false a symbolic link in place of
// the folder is not opened. An unreadable folder gives no entries.
std::vector<FolderEntry> ListFolder(const std::string& path, bool follow_link);

// The type, size and times of one entry, never following a link.
struct EntryStatus {
  EntryType type = EntryType::kOther;
  int64_t size = 0;
  int64_t modified_ns = 0;
  int64_t created_ns = 0;  // birth time where the file system keeps one, else change time
};
bool StatEntry(const std::string& path, EntryStatus& status);

}  // namespace tollimar::cleaning
