#pragma once

#include "cleaning/file_checksum.h"
#include "cleaning/folder_listing.h"
#include "cleaning/group_records.h"
#include "cleaning/scan_options.h"

#include <chrono>
#include <functional>
#include <stop_token>
#include <string>
#include <unordered_map>
#include <vector>

namespace tollimar::cleaning {

// A checked folder: walked with its subfolders, or its own files only.
struct ScanRoot {
  std::string path;
  bool filesOnly = false;
};

// What a running scan shows: the entry it is at, the live counters and the
// time since it began.
struct ScanProgress {
  std::string currentPath;
  DuplicateCounters counters;
  std::chrono::milliseconds elapsed{0};
};

// One scan: walks the roots in order and sorts every file that passes the
// filters into the groups. Runs on the calling thread (a job's worker, see
// ScanForDuplicates). A folder reached twice, through overlapping roots, a
// link to a root or a mount, is walked once, so every name is listed once.
class DuplicateScan {
 public:
  using ProgressFn = std::function<void(const ScanProgress&)>;

  // A stop request ends the scan at its next test (at the latest after one
  // block of file data) and keeps the groups found so far.
  explicit DuplicateScan(ScanOptions options, std::stop_token stop = {});

  // Called on the scanning thread at most once per `interval`.
  void SetProgress(ProgressFn progress, std::chrono::milliseconds interval);

  // The scan driver: every root in order, protected system folders skipped.
  void Run(const std::vector<ScanRoot>& roots);

  // Walks one folder; its subfolders too unless `filesOnly`. Symbolic links
  // are never followed below `path`.
  void ScanDirectory(const std::string& path, bool filesOnly);

  enum class MatchResult { Joined, Dropped, NoGroup, Stopped };
  // Places a file found in `folder` (ending in "/") into the first group
  // that decides about it, or drops it; NoGroup when it starts a new one.
  MatchResult MatchFile(const std::string& folder, const FoundFile& file);
  // Appends a new group with the file as member 0.
  void AddGroup(const std::string& folder, const FoundFile& file);

  const ScanGroups& groups() const { return groups_; }
  ScanGroups TakeGroups() { return std::move(groups_); }
  DuplicateCounters counters() const { return counters_; }

 private:
  // What is known of the content of a file: of a group's first file, kept
  // and filled lazily so that it is read at most once for its head; of the
  // file being placed, read once, with its bytes when the head is all of it.
  struct ContentProbe {
    bool headKnown = false;
    bool readable = true;
    bool whole = false;
    uint32_t headCrc = 0;  // unless whole
    std::string bytes;      // the whole content, while the file is placed
    bool tailKnown = false;
    uint32_t tailCrc = 0;   // of the last bytes of a file longer than its head
  };

  // How far a folder has been walked: its own files, or all below it.
  enum class Walked { Files = 1, All = 2 };

  void WalkFolder(const std::string& path, bool filesOnly, bool followLink);
  void OfferEntry(const std::string& folder, FolderEntry& entry, bool candidate);
  void OfferFile(const std::string& folder, const FoundFile& file);
  bool PassesFilters(const std::string& extension, int64_t size) const;
  MatchResult MatchByName(const std::string& folder, const FoundFile& file);
  MatchResult MatchByContent(const std::string& folder, const FoundFile& file);
  MatchResult JoinContentGroup(size_t group, const std::string& folder, const FoundFile& file);
  bool ProbeHead(const std::string& path, ContentProbe& probe);
  bool ProbeTail(const std::string& path, int64_t size, ContentProbe& probe);
  Comparison CompareWithFirst(size_t group, const std::string& path, int64_t size,
                              ContentProbe& probe);
  std::string FirstFilePath(size_t group) const;
  void CountMember(int newCount);
  bool Stopped() const { return stop_.stop_requested(); }
  void Tick(const std::string* path);

  ScanOptions options_;
  std::stop_token stop_;
  ScanGroups groups_;
  std::unordered_map<FileIdentity, Walked, FileIdentityHash> walked_;
  // Content mode: the group that holds each file's data, so that a second
  // name of the same data joins it without a read.
  std::unordered_map<FileIdentity, size_t, FileIdentityHash> data_groups_;
  DuplicateCounters counters_;
  std::unordered_map<std::string, size_t> name_index_;
  std::unordered_map<int64_t, std::vector<size_t>> size_index_;
  std::vector<ContentProbe> first_probes_;
  // The probe of the last file that found no group, kept for AddGroup so
  // that the file is not read again as the new group's first file.
  std::string unmatched_path_;
  ContentProbe unmatched_probe_;
  ReadControl read_control_;

  ProgressFn progress_;
  std::chrono::milliseconds interval_{10};
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point next_report_ = started_;
  std::string current_path_;
};

// Runs one whole scan on the calling thread: the job form of DuplicateScan.
// `progress` (may be empty) is called on this thread at most once per
// `interval`; a job hands it on with JobScope::Progress.
ScanGroups ScanForDuplicates(const std::vector<ScanRoot>& roots, const ScanOptions& options,
                             std::stop_token stop, DuplicateScan::ProgressFn progress = {},
                             std::chrono::milliseconds interval = std::chrono::milliseconds(100));

// Replaces each "//" of the path with "/" in one pass and makes it end in "/".
std::string NormalizeFolderPath(const std::string& path);

}  // namespace tollimar::cleaning
