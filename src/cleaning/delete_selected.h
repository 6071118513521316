#pragma once

#include "cleaning/result_rows.h"
#include "platform/result.h"

#include <QString>

#include <functional>
#include <stop_token>
#include <string>
#include <vector>

namespace tollimar::cleaning {

// The three "File Deletion Options".
enum class DeleteMethod { RecycleBin, Direct, Shred };

// One line of the finish list.
struct FinishRow {
  std::string path;
  bool succeeded = false;
  bool skipped = false;  // not tried: keeping it was safer (see reason)
  QString reason;        // why the file is still there
  QString note;          // about a file that went, e.g. that it freed no space
};

struct DeletionRun {
  int found = 0;     // file rows
  int selected = 0;  // marked file rows
  int succeeded = 0;
  int failed = 0;    // not deleted, the skipped ones included
  int skipped = 0;
  bool stopped = false;  // a stop request ended the run early
  std::vector<FinishRow> finishRows;
  int tried() const { return succeeded + failed; }
};

// Deletes every marked file row in row order (header marks never delete);
// a failure is listed and the run goes on. Before a file goes, the group
// must still hold an unmarked copy of it: a file of the same size (content
// mode: with the same bytes, read again now) that is not the same data
// under another name when shredding; otherwise, and when the marked file
// itself changed since the scan, it is skipped with the reason. A stop
// request ends the run before the next file (a shred in progress stops
// after its block). `onFile` (may be empty) is told of each file as it is
// done.
DeletionRun DeleteSelected(const std::vector<TSearchResult>& rows, ScanMode mode,
                           DeleteMethod method, std::stop_token stop = {},
                           const std::function<void(const FinishRow&)>& onFile = {});

// Why the marked file row at `index` must stay, or empty when an unmarked
// copy of it remains. `note` tells when the copy is the same data under
// another name (deleting the marked name then frees nothing).
QString ReasonToKeep(const std::vector<TSearchResult>& rows, size_t index, ScanMode mode,
                     DeleteMethod method, QString& note, std::stop_token stop = {});

// Removes one file the chosen way.
Result DeleteOneFile(const std::string& path, DeleteMethod method, std::stop_token stop = {});

// The confirmation question asked before a deletion run.
QString DeleteConfirmationText(DeleteMethod method);

// The three result labels of the finish page.
struct DeletionLabels {
  QString found;      // "%d files have been found. %d files were selected for deletion."
  QString succeeded;  // "%d files have been deleted successfully."
  QString failed;     // "Fail to delete %d files."
  bool failedRed = false;
};
DeletionLabels DeletionStatusTexts(const DeletionRun& run);

// Shown when a deletion run found nothing marked.
QString NothingSelectedText();

}  // namespace tollimar::cleaning
