#pragma once

#include "cleaning/result_rows.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace tollimar::cleaning {

// The three "File Deletion Options".
enum class DeleteMethod { kRecycleBin, kDirect, kShred };

// One line of the finish list.
struct FinishRow {
  std::string path;
  bool succeeded = false;
};

struct DeletionRun {
  int found = 0;     // file rows
  int selected = 0;  // marked file rows, each of which was deleted
  int succeeded = 0;
  int failed = 0;
  std::vector<FinishRow> finish_rows;
  int tried() const { return succeeded + failed; }
};

// Deletes every marked file row in row order (header marks never delete);
// a failure is listed and the run goes on. `on_file` (may be empty) is told
// of each file as it is done.
DeletionRun DeleteSelected(const std::vector<TSearchResult>& rows, ScanMode mode,
                           DeleteMethod method,
                           const std::function<void(const FinishRow&)>& on_file = {});

// Removes one file the chosen way; true on success.
bool DeleteOneFile(const std::string& path, DeleteMethod method);

// The confirmation question asked before a deletion run.
QString DeleteConfirmationText(DeleteMethod method);

// The three result labels of the finish page.
struct DeletionLabels {
  QString found;      // "%d files have been found. %d files were selected for deletion."
  QString succeeded;  // "%d files have been deleted successfully."
  QString failed;     // "Fail to delete %d files."
  bool failed_red = false;
};
DeletionLabels DeletionStatusTexts(const DeletionRun& run);

// Shown when a deletion run found nothing marked.
QString NothingSelectedText();

}  // namespace tollimar::cleaning
