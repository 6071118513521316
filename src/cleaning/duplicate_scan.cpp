/*
 * Walks the chosen folders and sorts each file that passes the filters into groups of same-named
 * or same-content files. Run takes the roots in order. WalkFolder lists each folder, walking one
 * reached again only as far as it was not yet walked, and offers its files through OfferEntry and
 * PassesFilters; OfferFile then asks MatchFile for a group and calls AddGroup when none fits. Name
 * mode finds its group through name_index_. Content mode narrows by size_index_, reuses file
 * identities through data_groups_, and compares with each candidate group's first file, whose
 * probe lives in first_probes_ at the group's index. A file that found no group hands its probe to
 * the AddGroup call that follows, so the two run back to back.
 */
#include "cleaning/duplicate_scan.h"

#include "cleaning/file_classes.h"

namespace tollimar::cleaning {
namespace {

// Files up to this size are judged by one read: their head is all of them.
constexpr int64_t kHeadBytes = 64 * 1024;

}  // namespace

// Copies the path, skipping the second slash of each "//" pair in one pass, then makes sure it
// ends in "/". Examples: "/x//y" gives "/x/y/", "///" gives "//", and an empty path gives "/".
std::string NormalizeFolderPath(const std::string& path) {
  std::string result;
  result.reserve(path.size() + 1);
  for (size_t i = 0; i < path.size(); ++i) {
    result.push_back(path[i]);
    if (path[i] == '/' && i + 1 < path.size() && path[i + 1] == '/') ++i;
  }
  if (result.empty() || result.back() != '/') result.push_back('/');
  return result;
}

DuplicateScan::DuplicateScan(ScanOptions options, std::stop_token stop)
    : options_(options), stop_(std::move(stop)) {
  groups_.mode = options_.mode;
  // The reader shares the scan's stop token and calls Tick after each block, so long reads still
  // report progress and can be stopped between blocks.
  read_control_.stop = stop_;
  read_control_.onBlock = [this] { Tick(nullptr); };
}

void DuplicateScan::SetProgress(ProgressFn progress, std::chrono::milliseconds interval) {
  progress_ = std::move(progress);
  interval_ = interval;
}

void DuplicateScan::Tick(const std::string* path) {
  // next_report_ starts at started_, so the first call reports at once; later calls within
  // `interval` are dropped.
  if (!progress_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now < next_report_) return;
  next_report_ = now + interval_;
  // The path is updated only when a report goes out, and a null path keeps the last one, so
  // reports during a read show the entry last reported.
  if (path) current_path_ = *path;
  ScanProgress progress;
  progress.currentPath = current_path_;
  progress.counters = counters_;
  progress.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - started_);
  progress_(progress);
}

void DuplicateScan::Run(const std::vector<ScanRoot>& roots) {
  for (const ScanRoot& root : roots) {
    if (Stopped()) break;
    // Reports once per root. The root itself is checked against the protected system folders, not
    // only its subfolders.
    Tick(nullptr);
    if (options_.protectSystem && IsProtectedSystemFolder(root.path)) continue;
    ScanDirectory(root.path, root.filesOnly);
  }
}

void DuplicateScan::ScanDirectory(const std::string& path, bool filesOnly) {
  WalkFolder(path, filesOnly, /*followLink=*/true);
}

void DuplicateScan::WalkFolder(const std::string& path, bool filesOnly, bool followLink) {
  const std::string folder = NormalizeFolderPath(path);
  // Only names containing a dot are offered as files; the same test is applied again when an entry
  // is offered.
  const auto isCandidateName = [](std::string_view name) {
    return name.find('.') != std::string_view::npos;
  };
  FolderListing listing = ListFolder(folder, followLink, isCandidateName);
  // A folder that cannot be opened is skipped without a report.
  if (!listing.opened) return;
  // A folder seen before (the same one under another path) is walked only
  // as far as it was not yet.
  const Walked wanted = filesOnly ? Walked::Files : Walked::All;
  // walked_ is keyed on the folder's identity, and Files < All. Example: a folder first walked
  // files-only and later reached for a full walk is walked again for its subfolders, but
  // offerFiles is false, so its files are not offered twice.
  const auto [seen, firstTime] = walked_.try_emplace(listing.identity, wanted);
  if (!firstTime) {
    if (seen->second >= wanted) return;
    seen->second = wanted;
  }
  const bool offerFiles = firstTime;
  for (FolderEntry& entry : listing.entries) {
    if (Stopped()) return;
    const std::string full = folder + entry.name;
    // Only full walks name the entry in progress; a files-only walk keeps the last reported path.
    Tick(filesOnly ? nullptr : &full);
    if (entry.type == EntryType::Folder) {
      // Subfolders are always walked fully and never through links; protected ones are skipped
      // when protectSystem is set.
      if (!filesOnly && !(options_.protectSystem && IsProtectedSystemFolder(full)))
        WalkFolder(full, false, /*followLink=*/false);
      continue;
    }
    if (offerFiles) OfferEntry(folder, entry, isCandidateName(entry.name));
  }
}

void DuplicateScan::OfferEntry(const std::string& folder, FolderEntry& entry, bool candidate) {
  // Needs a plain file whose status was read and whose name passed the dot test.
  if (entry.type != EntryType::File || !entry.hasStatus || !candidate) return;
  const std::string extension = FileExtension(entry.name);
  if (options_.protectSystemFiles && IsSystemFileExtension(extension)) return;
  const EntryStatus& status = entry.status;
  if (!PassesFilters(extension, status.size)) return;
  // The entry's name is moved out, so the listing entry is not used after this.
  OfferFile(folder, FoundFile{std::move(entry.name), status.size, status.modifiedNs,
                              status.createdNs, status.identity});
}

bool DuplicateScan::PassesFilters(const std::string& extension, int64_t size) const {
  // With a size limit, files below sizeLimitKb * 1024 bytes are dropped (5 gives 5120) and
  // skipZero is not consulted; without one, skipZero drops empty files. The Zero class keeps only
  // empty files, and any other class goes by extension.
  if (options_.sizeLimit) {
    if (size < static_cast<int64_t>(options_.sizeLimitKb) * 1024) return false;
  } else if (options_.skipZero && size == 0) {
    return false;
  }
  if (options_.fileClass == FileClass::Zero) return size == 0;
  return ExtensionInClass(extension, options_.fileClass);
}

void DuplicateScan::OfferFile(const std::string& folder, const FoundFile& file) {
  // Dropped and Stopped results add nothing; only NoGroup starts a group.
  if (MatchFile(folder, file) == MatchResult::NoGroup) AddGroup(folder, file);
}

DuplicateScan::MatchResult DuplicateScan::MatchFile(const std::string& folder,
                                                    const FoundFile& file) {
  if (Stopped()) return MatchResult::Stopped;
  return options_.mode == ScanMode::Name ? MatchByName(folder, file)
                                          : MatchByContent(folder, file);
}

void DuplicateScan::CountMember(int newCount) {
  // Counts a group only once it has two members. Example: the second member adds one group and two
  // files, and a third adds one file, so lone files never appear in the counters.
  if (newCount == 2) {
    ++counters_.duplicateGroups;
    counters_.filesInDuplicateGroups += 2;
  } else if (newCount > 2) {
    ++counters_.filesInDuplicateGroups;
  }
}

DuplicateScan::MatchResult DuplicateScan::MatchByName(const std::string& folder,
                                                      const FoundFile& file) {
  // Names are never grouped twice, so the first group with the name is the
  // only one.
  const auto found = name_index_.find(file.name);
  if (found == name_index_.end()) return MatchResult::NoGroup;
  TSearchStat& group = groups_.nameGroups[found->second];
  const TScanResult& first = group.members.front();
  // Only the first member is compared with. A file that fails the size or date test is Dropped, so
  // it never starts a group of its own.
  if (options_.sameSize && first.size != file.size) return MatchResult::Dropped;
  if (options_.sameDate && !SameCalendarTime(first.modified, file.modified))
    return MatchResult::Dropped;
  group.members.push_back(
      TScanResult{file.size, file.modified, file.created, folder, file.identity});
  CountMember(group.count());
  return MatchResult::Joined;
}

std::string DuplicateScan::FirstFilePath(size_t group) const {
  const TSearchStatBye& record = groups_.contentGroups[group];
  return record.folder + record.name;
}

bool DuplicateScan::ProbeHead(const std::string& path, ContentProbe& probe) {
  // Reads at most once per probe; a stop during the read returns false with the head still
  // unknown.
  if (!probe.headKnown) {
    std::optional<FileHead> head = ReadFileHead(path, kHeadBytes, read_control_);
    if (Stopped()) return false;
    probe.headKnown = true;
    probe.readable = head.has_value();
    if (head) {
      probe.whole = head->whole;
      probe.headCrc = head->crc;
      probe.bytes = std::move(head->bytes);
    }
  }
  return probe.readable;
}

bool DuplicateScan::ProbeTail(const std::string& path, int64_t size, ContentProbe& probe) {
  if (!probe.tailKnown) {
    const std::optional<uint32_t> crc = TailChecksum(path, size, kHeadBytes);
    probe.tailKnown = true;
    // A failed tail read marks the whole probe unreadable and leaves tailCrc at 0.
    probe.readable = probe.readable && crc.has_value();
    probe.tailCrc = crc.value_or(0);
  }
  return probe.readable;
}

// Whether the file holds the bytes of the group's first file. A small file
// is compared in memory with the first file read now; longer files are
// narrowed by the checksums of their heads and tails, and their bytes decide.
Comparison DuplicateScan::CompareWithFirst(size_t group, const std::string& path, int64_t size,
                                           ContentProbe& probe) {
  // first_probes_ runs parallel to contentGroups, one probe per group.
  ContentProbe& first = first_probes_[group];
  const std::string firstPath = FirstFilePath(group);
  // A first file already found unreadable is not read again.
  if (first.headKnown && !first.readable) return Comparison::Unreadable;
  // A small file's bytes are in memory, so the first file is read once and compared against them.
  // An unreadable first file is marked so that later files skip it.
  if (probe.whole) {
    const Comparison same = CompareFileWithBytes(firstPath, probe.bytes, read_control_);
    if (same == Comparison::Unreadable) first.headKnown = true, first.readable = false;
    return same;
  }
  if (!ProbeHead(firstPath, first))
    return Stopped() ? Comparison::Stopped : Comparison::Unreadable;
  // The first file's bytes are dropped so that they are not kept in memory.
  first.bytes = std::string();  // a first file is compared on disk
  // Different head checksums settle the comparison without reading further.
  if (first.whole || first.headCrc != probe.headCrc) return Comparison::Different;
  // Tails are read only when the heads agree, and each at most once per probe.
  if (!ProbeTail(path, size, probe) || !ProbeTail(firstPath, size, first))
    return Comparison::Unreadable;
  if (first.tailCrc != probe.tailCrc) return Comparison::Different;
  // Equal heads and tails still need the full byte comparison to decide.
  return CompareFileContents(path, firstPath, read_control_);
}

// Groups of one size hold pairwise different contents, so at most one of
// them can hold the file. A file is read once for its head, and a group's
// first file once for each file of its size it is compared with; files
// longer than the head are read whole only when their heads are equal.
// Files that cannot be read are left out.
DuplicateScan::MatchResult DuplicateScan::MatchByContent(const std::string& folder,
                                                         const FoundFile& file) {
  // Another name of data already in a group: the same bytes, nothing to read.
  if (const auto known = data_groups_.find(file.identity);
      file.identity.Known() && known != data_groups_.end())
    return JoinContentGroup(known->second, folder, file);
  // A size that no group has yet means a new group without reading the file, so a file of a unique
  // size is never read here.
  const auto sameSize = size_index_.find(file.size);
  if (sameSize == size_index_.end()) return MatchResult::NoGroup;
  const std::string path = folder + file.name;
  ContentProbe probe;
  // An unreadable file is Dropped rather than starting a group; a stop is passed on.
  if (!ProbeHead(path, probe)) return Stopped() ? MatchResult::Stopped : MatchResult::Dropped;
  // Every group of this size is tried in order. The first Equal wins; Different or Unreadable
  // moves on to the next group.
  for (const size_t group : sameSize->second) {
    switch (CompareWithFirst(group, path, file.size, probe)) {
      case Comparison::Equal: return JoinContentGroup(group, folder, file);
      case Comparison::Stopped: return MatchResult::Stopped;
      case Comparison::Different:
      case Comparison::Unreadable: break;
    }
  }
  // Kept for the AddGroup call that follows, which reuses the probe when the path matches.
  unmatched_path_ = path;
  unmatched_probe_ = std::move(probe);
  return MatchResult::NoGroup;
}

DuplicateScan::MatchResult DuplicateScan::JoinContentGroup(size_t group,
                                                           const std::string& folder,
                                                           const FoundFile& file) {
  TSearchStatBye& record = groups_.contentGroups[group];
  // The date test is against the group's first file; a file that fails it is Dropped.
  if (options_.sameDate && !SameCalendarTime(record.modified, file.modified))
    return MatchResult::Dropped;
  record.members.push_back(
      TScanResultBye{file.name, folder, file.size, file.modified, file.created, file.identity});
  // try_emplace keeps the first group recorded for an identity.
  if (file.identity.Known()) data_groups_.try_emplace(file.identity, group);
  // total sums the sizes of all members, starting from the first file's size.
  record.total += file.size;
  CountMember(record.count());
  return MatchResult::Joined;
}

void DuplicateScan::AddGroup(const std::string& folder, const FoundFile& file) {
  if (options_.mode == ScanMode::Name) {
    // The index is taken before push_back, so it is the new group's position.
    name_index_.emplace(file.name, groups_.nameGroups.size());
    groups_.nameGroups.push_back(TSearchStat{
        file.name, {TScanResult{file.size, file.modified, file.created, folder, file.identity}}});
    return;
  }
  // These indices are the size before push_back, which equals the new group's position in
  // contentGroups and first_probes_.
  if (file.identity.Known()) data_groups_.try_emplace(file.identity, groups_.contentGroups.size());
  size_index_[file.size].push_back(groups_.contentGroups.size());
  // The saved probe is used only when it belongs to this file; otherwise the first file is read
  // lazily on its first comparison.
  const bool probed = unmatched_path_ == folder + file.name;
  ContentProbe first = probed ? std::move(unmatched_probe_) : ContentProbe{};
  first.bytes = std::string();  // a first file is compared on disk
  first_probes_.push_back(std::move(first));
  // Cleared so that a stale probe is never taken for a later file.
  unmatched_probe_ = ContentProbe{};
  unmatched_path_.clear();
  groups_.contentGroups.push_back(TSearchStatBye{
      file.name, folder, file.size, file.modified, file.size,
      {TScanResultBye{file.name, folder, file.size, file.modified, file.created, file.identity}}});
}

ScanGroups ScanForDuplicates(const std::vector<ScanRoot>& roots, const ScanOptions& options,
                             std::stop_token stop, DuplicateScan::ProgressFn progress,
                             std::chrono::milliseconds interval) {
  DuplicateScan scan(options, std::move(stop));
  // Progress is set only when a callback is given; otherwise Tick returns at once.
  if (progress) scan.SetProgress(std::move(progress), interval);
  scan.Run(roots);
  return scan.TakeGroups();
}

}  // namespace tollimar::cleaning
