#include "cleaning/duplicate_scan.h"

#include "cleaning/file_classes.h"

namespace tollimar::cleaning {
namespace {

// Files up to this size are judged by one read: their head is all of them.
constexpr int64_t kHeadBytes = 64 * 1024;

}  // namespace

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
  read_control_.stop = stop_;
  read_control_.on_block = [this] { Tick(nullptr); };
}

void DuplicateScan::SetProgress(ProgressFn progress, std::chrono::milliseconds interval) {
  progress_ = std::move(progress);
  interval_ = interval;
}

void DuplicateScan::Tick(const std::string* path) {
  if (!progress_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now < next_report_) return;
  next_report_ = now + interval_;
  if (path) current_path_ = *path;
  ScanProgress progress;
  progress.current_path = current_path_;
  progress.counters = counters_;
  progress.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - started_);
  progress_(progress);
}

void DuplicateScan::Run(const std::vector<ScanRoot>& roots) {
  for (const ScanRoot& root : roots) {
    if (Stopped()) break;
    Tick(nullptr);
    if (options_.protect_system && IsProtectedSystemFolder(root.path)) continue;
    ScanDirectory(root.path, root.files_only);
  }
}

void DuplicateScan::ScanDirectory(const std::string& path, bool files_only) {
  WalkFolder(path, files_only, /*follow_link=*/true);
}

void DuplicateScan::WalkFolder(const std::string& path, bool files_only, bool follow_link) {
  const std::string folder = NormalizeFolderPath(path);
  const auto is_candidate_name = [](std::string_view name) {
    return name.find('.') != std::string_view::npos;
  };
  FolderListing listing = ListFolder(folder, follow_link, is_candidate_name);
  if (!listing.opened) return;
  // A folder seen before (the same one under another path) is walked only
  // as far as it was not yet.
  const Walked wanted = files_only ? Walked::kFiles : Walked::kAll;
  const auto [seen, first_time] = walked_.try_emplace(listing.identity, wanted);
  if (!first_time) {
    if (seen->second >= wanted) return;
    seen->second = wanted;
  }
  const bool offer_files = first_time;
  for (FolderEntry& entry : listing.entries) {
    if (Stopped()) return;
    const std::string full = folder + entry.name;
    Tick(files_only ? nullptr : &full);
    if (entry.type == EntryType::kFolder) {
      if (!files_only && !(options_.protect_system && IsProtectedSystemFolder(full)))
        WalkFolder(full, false, /*follow_link=*/false);
      continue;
    }
    if (offer_files) OfferEntry(folder, entry, is_candidate_name(entry.name));
  }
}

void DuplicateScan::OfferEntry(const std::string& folder, FolderEntry& entry, bool candidate) {
  if (entry.type != EntryType::kFile || !entry.has_status || !candidate) return;
  const std::string extension = FileExtension(entry.name);
  if (options_.protect_system_files && IsSystemFileExtension(extension)) return;
  const EntryStatus& status = entry.status;
  if (!PassesFilters(extension, status.size)) return;
  OfferFile(folder, FoundFile{std::move(entry.name), status.size, status.modified_ns,
                              status.created_ns, status.identity});
}

bool DuplicateScan::PassesFilters(const std::string& extension, int64_t size) const {
  if (options_.size_limit) {
    if (size < static_cast<int64_t>(options_.size_limit_kb) * 1024) return false;
  } else if (options_.skip_zero && size == 0) {
    return false;
  }
  if (options_.file_class == FileClass::kZero) return size == 0;
  return ExtensionInClass(extension, options_.file_class);
}

void DuplicateScan::OfferFile(const std::string& folder, const FoundFile& file) {
  if (MatchFile(folder, file) == MatchResult::kNoGroup) AddGroup(folder, file);
}

DuplicateScan::MatchResult DuplicateScan::MatchFile(const std::string& folder,
                                                    const FoundFile& file) {
  if (Stopped()) return MatchResult::kStopped;
  return options_.mode == ScanMode::kName ? MatchByName(folder, file)
                                          : MatchByContent(folder, file);
}

void DuplicateScan::CountMember(int new_count) {
  if (new_count == 2) {
    ++counters_.duplicate_groups;
    counters_.files_in_duplicate_groups += 2;
  } else if (new_count > 2) {
    ++counters_.files_in_duplicate_groups;
  }
}

DuplicateScan::MatchResult DuplicateScan::MatchByName(const std::string& folder,
                                                      const FoundFile& file) {
  // Names are never grouped twice, so the first group with the name is the
  // only one.
  const auto found = name_index_.find(file.name);
  if (found == name_index_.end()) return MatchResult::kNoGroup;
  TSearchStat& group = groups_.name_groups[found->second];
  const TScanResult& first = group.members.front();
  if (options_.same_size && first.size != file.size) return MatchResult::kDropped;
  if (options_.same_date && !SameCalendarTime(first.modified, file.modified))
    return MatchResult::kDropped;
  group.members.push_back(
      TScanResult{file.size, file.modified, file.created, folder, file.identity});
  CountMember(group.count());
  return MatchResult::kJoined;
}

std::string DuplicateScan::FirstFilePath(size_t group) const {
  const TSearchStatBye& record = groups_.content_groups[group];
  return record.folder + record.name;
}

bool DuplicateScan::ProbeHead(const std::string& path, ContentProbe& probe) {
  if (!probe.head_known) {
    std::optional<FileHead> head = ReadFileHead(path, kHeadBytes, read_control_);
    if (Stopped()) return false;
    probe.head_known = true;
    probe.readable = head.has_value();
    if (head) {
      probe.whole = head->whole;
      probe.head_crc = head->crc;
      probe.bytes = std::move(head->bytes);
    }
  }
  return probe.readable;
}

// Whether the file holds the bytes of the group's first file. A small file
// is compared in memory with the first file read now; longer files are
// narrowed by the checksums of their heads, and their bytes decide.
Comparison DuplicateScan::CompareWithFirst(size_t group, const std::string& path,
                                           const ContentProbe& probe) {
  ContentProbe& first = first_probes_[group];
  const std::string first_path = FirstFilePath(group);
  if (first.head_known && !first.readable) return Comparison::kUnreadable;
  if (probe.whole) {
    const Comparison same = CompareFileWithBytes(first_path, probe.bytes, read_control_);
    if (same == Comparison::kUnreadable) first.head_known = true, first.readable = false;
    return same;
  }
  if (!ProbeHead(first_path, first))
    return Stopped() ? Comparison::kStopped : Comparison::kUnreadable;
  first.bytes = std::string();  // a first file is compared on disk
  if (first.whole || first.head_crc != probe.head_crc) return Comparison::kDifferent;
  return CompareFileContents(path, first_path, read_control_);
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
  const auto same_size = size_index_.find(file.size);
  if (same_size == size_index_.end()) return MatchResult::kNoGroup;
  const std::string path = folder + file.name;
  ContentProbe probe;
  if (!ProbeHead(path, probe)) return Stopped() ? MatchResult::kStopped : MatchResult::kDropped;
  for (const size_t group : same_size->second) {
    switch (CompareWithFirst(group, path, probe)) {
      case Comparison::kEqual: return JoinContentGroup(group, folder, file);
      case Comparison::kStopped: return MatchResult::kStopped;
      case Comparison::kDifferent:
      case Comparison::kUnreadable: break;
    }
  }
  unmatched_path_ = path;
  unmatched_probe_ = std::move(probe);
  return MatchResult::kNoGroup;
}

DuplicateScan::MatchResult DuplicateScan::JoinContentGroup(size_t group,
                                                           const std::string& folder,
                                                           const FoundFile& file) {
  TSearchStatBye& record = groups_.content_groups[group];
  if (options_.same_date && !SameCalendarTime(record.modified, file.modified))
    return MatchResult::kDropped;
  record.members.push_back(
      TScanResultBye{file.name, folder, file.size, file.modified, file.created, file.identity});
  if (file.identity.Known()) data_groups_.try_emplace(file.identity, group);
  record.total += file.size;
  CountMember(record.count());
  return MatchResult::kJoined;
}

void DuplicateScan::AddGroup(const std::string& folder, const FoundFile& file) {
  if (options_.mode == ScanMode::kName) {
    name_index_.emplace(file.name, groups_.name_groups.size());
    groups_.name_groups.push_back(TSearchStat{
        file.name, {TScanResult{file.size, file.modified, file.created, folder, file.identity}}});
    return;
  }
  if (file.identity.Known()) data_groups_.try_emplace(file.identity, groups_.content_groups.size());
  size_index_[file.size].push_back(groups_.content_groups.size());
  const bool probed = unmatched_path_ == folder + file.name;
  ContentProbe first = probed ? std::move(unmatched_probe_) : ContentProbe{};
  first.bytes = std::string();  // a first file is compared on disk
  first_probes_.push_back(std::move(first));
  unmatched_probe_ = ContentProbe{};
  unmatched_path_.clear();
  groups_.content_groups.push_back(TSearchStatBye{
      file.name, folder, file.size, file.modified, file.size,
      {TScanResultBye{file.name, folder, file.size, file.modified, file.created, file.identity}}});
}

ScanGroups ScanForDuplicates(const std::vector<ScanRoot>& roots, const ScanOptions& options,
                             std::stop_token stop, DuplicateScan::ProgressFn progress,
                             std::chrono::milliseconds interval) {
  DuplicateScan scan(options, std::move(stop));
  if (progress) scan.SetProgress(std::move(progress), interval);
  scan.Run(roots);
  return scan.TakeGroups();
}

}  // namespace tollimar::cleaning
