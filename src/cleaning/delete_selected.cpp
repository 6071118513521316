#include "cleaning/delete_selected.h"

#include "cleaning/file_shredder.h"

#include <QFile>

#include <unistd.h>

namespace tollimar::cleaning {

bool DeleteOneFile(const std::string& path, DeleteMethod method) {
  switch (method) {
    case DeleteMethod::kRecycleBin: {
      const QString name =
          QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
      // A name that does not survive the round trip through text names
      // another file (or none); it is not moved.
      if (QFile::encodeName(name).toStdString() != path) return false;
      return QFile::moveToTrash(name);
    }
    case DeleteMethod::kDirect: return ::unlink(path.c_str()) == 0;
    case DeleteMethod::kShred: return ShredFile(path, 1);
  }
  return false;
}

DeletionRun DeleteSelected(const std::vector<TSearchResult>& rows, ScanMode mode,
                           DeleteMethod method,
                           const std::function<void(const FinishRow&)>& on_file) {
  DeletionRun run;
  for (const TSearchResult& row : rows) {
    if (row.kind != RowKind::kFile) continue;
    ++run.found;
    if (!row.selected) continue;
    ++run.selected;
    FinishRow finish{FullPath(row, mode), false};
    finish.succeeded = DeleteOneFile(finish.path, method);
    ++(finish.succeeded ? run.succeeded : run.failed);
    if (on_file) on_file(finish);
    run.finish_rows.push_back(std::move(finish));
  }
  return run;
}

QString DeleteConfirmationText(DeleteMethod method) {
  switch (method) {
    case DeleteMethod::kRecycleBin:
      return QStringLiteral(
          "The selected files will be moved to the recycle bin \rwhere you can recover the files "
          "if needed. \r\rAre you sure to proceed?");
    case DeleteMethod::kDirect:
      return QStringLiteral(
          "The files will be deleted and only can be recoverd with some applications of data "
          "recovery!\r\rAre you sure to proceed?");
    case DeleteMethod::kShred:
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
  labels.failed_red = run.failed > 0;
  return labels;
}

QString NothingSelectedText() {
  return QStringLiteral("Please select the items you want to remove first!");
}

}  // namespace tollimar::cleaning
