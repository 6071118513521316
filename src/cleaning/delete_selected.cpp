/*
 * Deletes the files a user selected among scan results arranged in groups, one at a time, each
 * only after re-checking it on disk. ReasonToKeep looks at the file and the other rows of its
 * group and returns an empty text when deletion may go ahead. DeleteOneFile then trashes, unlinks
 * or shreds the file, and DeleteSelected runs this over all rows, counting and reporting each
 * processed row. The remaining functions produce the texts shown around a run.
 */
#include "cleaning/delete_selected.h"

#include "cleaning/file_checksum.h"
#include "cleaning/file_shredder.h"
#include "cleaning/trash_can.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace tollimar::cleaning {
namespace {

struct Examined {
  bool exists = false;
  bool regular = false;
  int64_t size = 0;
  FileIdentity identity;
  nlink_t links = 0;
};

Examined Examine(const std::string& path) {
  Examined file;
  struct stat info {};
  // lstat does not follow symbolic links, so a link counts as not regular; any lstat failure is
  // treated as a missing file.
  if (::lstat(path.c_str(), &info) != 0) return file;
  file.exists = true;
  file.regular = S_ISREG(info.st_mode);
  file.size = info.st_size;
  file.identity = FileIdentity{info.st_dev, info.st_ino};
  file.links = info.st_nlink;
  return file;
}

// Whether the file is still the one the scan listed in `row`.
bool AsScanned(const Examined& file, const TSearchResult& row) {
  if (!file.regular || file.size != row.size) return false;
  // Rows for which the scan recorded no identity pass on type and size alone.
  return !row.identity.Known() || row.identity == file.identity;
}

// The first and one-past-last row of the file rows of the group of `index`.
std::pair<size_t, size_t> GroupFiles(const std::vector<TSearchResult>& rows, size_t index) {
  // A group's file rows are contiguous and bounded by rows of other kinds: for kinds [other, File,
  // File, File, other] and index 2 this gives {1, 4}.
  size_t first = index;
  while (first > 0 && rows[first - 1].kind == RowKind::File) --first;
  size_t end = index + 1;
  while (end < rows.size() && rows[end].kind == RowKind::File) ++end;
  return {first, end};
}

}  // namespace

QString ReasonToKeep(const std::vector<TSearchResult>& rows, size_t index, ScanMode mode,
                     DeleteMethod method, QString& note, std::stop_token stop) {
  note.clear();
  const TSearchResult& marked = rows[index];
  const std::string path = FullPath(marked, mode);
  const Examined file = Examine(path);
  if (!file.exists) return QStringLiteral("it no longer exists");
  if (!AsScanned(file, marked)) return QStringLiteral("it changed since the scan");
  // A file with several hard links keeps its blocks under the other names, so shredding is
  // refused; trashing or unlinking only removes one name.
  if (method == DeleteMethod::Shred && file.links > 1)
    return QStringLiteral(
        "its data has other names (hard links): shredding it would destroy the data under "
        "them too");
  const auto [first, end] = GroupFiles(rows, index);
  for (size_t i = first; i < end; ++i) {
    const TSearchResult& kept = rows[i];
    // Only unselected rows count as copies that stay, and the marked row itself is passed over.
    if (i == index || kept.selected) continue;
    const std::string keptPath = FullPath(kept, mode);
    const Examined copy = Examine(keptPath);
    // A candidate that vanished or changed since the scan cannot stand in for the data.
    if (!copy.exists || !AsScanned(copy, kept)) continue;
    // Shredding with links > 1 was refused above, so only the other methods reach this case; the
    // empty reason still allows deletion, and the note says no space was freed.
    if (copy.identity == file.identity) {
      note = QStringLiteral("another name of the same data stays: no space was freed");
      return {};
    }
    // Content scans need a byte-for-byte match; in other modes any unmarked group member still as
    // scanned is enough. A comparison that neither stops nor finds equality moves on to the next
    // candidate.
    if (mode == ScanMode::Content) {
      const Comparison same = CompareFileContents(path, keptPath, ReadControl{stop, {}});
      if (same == Comparison::Stopped) return QStringLiteral("stopped");
      if (same != Comparison::Equal) continue;
    }
    return {};
  }
  return mode == ScanMode::Content
             ? QStringLiteral("no unmarked file of its group still holds the same bytes")
             : QStringLiteral("no unmarked file of its group is still there with the same size");
}

Result DeleteOneFile(const std::string& path, DeleteMethod method, std::stop_token stop) {
  switch (method) {
    case DeleteMethod::RecycleBin: return MoveToTrash(path);
    case DeleteMethod::Direct:
      if (::unlink(path.c_str()) == 0) return Result::Ok();
      return Result::Fail(QString::fromLocal8Bit(std::strerror(errno)));
    case DeleteMethod::Shred: return ShredFile(path, 1, std::move(stop));
  }
  return Result::Fail(QStringLiteral("unknown way of deleting"));
}

DeletionRun DeleteSelected(const std::vector<TSearchResult>& rows, ScanMode mode,
                           DeleteMethod method, std::stop_token stop,
                           const std::function<void(const FinishRow&)>& onFile) {
  DeletionRun run;
  for (size_t i = 0; i < rows.size(); ++i) {
    const TSearchResult& row = rows[i];
    if (row.kind != RowKind::File) continue;
    ++run.found;
    if (!row.selected) continue;
    ++run.selected;
    // Once a stop is seen, the remaining selected rows are still counted as selected but get no
    // FinishRow, and the flag stays set without asking the token again.
    if (run.stopped || (run.stopped = stop.stop_requested())) continue;
    FinishRow finish;
    finish.path = FullPath(row, mode);
    finish.reason = ReasonToKeep(rows, i, mode, method, finish.note, stop);
    if (!finish.reason.isEmpty()) {
      finish.skipped = true;
      ++run.skipped;
    } else if (const Result deleted = DeleteOneFile(finish.path, method, stop); deleted) {
      finish.succeeded = true;
    } else {
      finish.reason = deleted.Error();
      // A failure clears the note, since the deletion it described did not happen.
      finish.note.clear();
    }
    // Skipped rows land here as failures too, so failed includes skipped and succeeded plus failed
    // equals the rows processed.
    ++(finish.succeeded ? run.succeeded : run.failed);
    // The callback sees each row before it is moved into the run's list.
    if (onFile) onFile(finish);
    run.finishRows.push_back(std::move(finish));
  }
  return run;
}

QString DeleteConfirmationText(DeleteMethod method) {
  switch (method) {
    case DeleteMethod::RecycleBin:
      return QStringLiteral(
          "The selected files will be moved to the recycle bin \rwhere you can recover the files "
          "if needed. \r\rAre you sure to proceed?");
    case DeleteMethod::Direct:
      return QStringLiteral(
          "The files will be deleted and only can be recoverd with some applications of data "
          "recovery!\r\rAre you sure to proceed?");
    case DeleteMethod::Shred:
      return QStringLiteral(
          "The files will be pulveriz and can not recovered!\r\rAre you sure to proceed?");
  }
  return {};
}

DeletionLabels DeletionStatusTexts(const DeletionRun& run) {
  DeletionLabels labels;
  labels.found = QStringLiteral("%1 files have been found. %2 files were selected for deletion.")
                     .arg(run.found)
                     .arg(run.selected);
  labels.succeeded = QStringLiteral("%1 files have been deleted successfully.").arg(run.succeeded);
  labels.failed = QStringLiteral("Fail to delete %1 files.").arg(run.failed);
  // Red whenever any row failed, which includes skipped rows.
  labels.failedRed = run.failed > 0;
  return labels;
}

QString NothingSelectedText() {
  return QStringLiteral("Please select the items you want to remove first!");
}

}  // namespace tollimar::cleaning
