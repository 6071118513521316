#pragma once

#include "cleaning/scan_options.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tollimar::cleaning {

// A file's time stamp: nanoseconds since 1970-01-01 UTC.
using FileTime = int64_t;

// "Same date" compares calendar times, which stop at the millisecond: two
// stamps in the same millisecond are the same date.
inline bool SameCalendarTime(FileTime a, FileTime b) {
  const auto millisecond = [](FileTime t) { return t / 1000000 - (t % 1000000 < 0 ? 1 : 0); };
  return millisecond(a) == millisecond(b);
}

// The data a name leads to: its device and index node. Names with the same
// identity are links to one file; deleting one of them frees nothing, and
// overwriting one overwrites them all.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;  // 0: not known
  bool Known() const { return inode != 0; }
  bool operator==(const FileIdentity&) const = default;
};

struct FileIdentityHash {
  size_t operator()(const FileIdentity& id) const {
    return std::hash<uint64_t>()(id.inode * 0x9E3779B97F4A7C15ull ^ id.device);
  }
};

// What the walk knows of a file when it offers it to a group.
struct FoundFile {
  std::string name;  // the file name with its extension (bytes as stored)
  int64_t size = 0;
  FileTime modified = 0;
  FileTime created = 0;
  FileIdentity identity;
};

// One member of a name group.
struct TScanResult {
  int64_t size = 0;
  FileTime modified = 0;
  FileTime created = 0;
  std::string folder;  // ends in "/"
  FileIdentity identity;
};

// One name group; member 0 started it and holds the reference values.
struct TSearchStat {
  std::string name;
  std::vector<TScanResult> members;
  int count() const { return static_cast<int>(members.size()); }
};

// One member of a content group.
struct TScanResultBye {
  std::string name;
  std::string folder;  // ends in "/"
  int64_t size = 0;
  FileTime modified = 0;
  FileTime created = 0;
  FileIdentity identity;
};

// One content group: the name and folder of the file that started it, its
// size and modified time, the members and the sum of their sizes.
struct TSearchStatBye {
  std::string name;
  std::string folder;
  int64_t size = 0;
  FileTime modified = 0;
  int64_t total = 0;
  std::vector<TScanResultBye> members;
  int count() const { return static_cast<int>(members.size()); }
};

// The group list of one scan, in creation order. Only the list of the scan's
// mode is filled.
struct ScanGroups {
  ScanMode mode = ScanMode::Name;
  std::vector<TSearchStat> nameGroups;
  std::vector<TSearchStatBye> contentGroups;
};

// The live counters: groups with at least two files, and the files in them.
struct DuplicateCounters {
  int duplicateGroups = 0;
  int filesInDuplicateGroups = 0;
};

}  // namespace tollimar::cleaning
