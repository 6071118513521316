/*
 * Runs the shred loop inside a generic job. The work lambda owns the file list, writes one log
 * line per file and reports progress, while StartJob carries progress and the final outcome back
 * to the user-interface thread.
 */
#include "app/shred_job.h"

#include "cleaning/file_shredder.h"
#include "tasks/run_log.h"

namespace tollimar {

QString ShreddedLogLine(const QString& path) { return QStringLiteral("File shredded: ") + path; }

QString ShredFailedLogLine(const QString& path) { return cleaning::ShredErrorText(path); }

std::unique_ptr<Job> StartShredJob(UiDispatcher& ui, LifetimeToken owner, QStringList files, RunLog& log,
                                   ShredFunction shred, std::function<void(const JobProgress&)> on_progress,
                                   std::function<void(ShredOutcome)> on_done) {
  // The log is captured by reference, so it must outlive the job.
  auto work = [files = std::move(files), &log, shred = std::move(shred)](JobScope& scope) {
    ShredOutcome outcome;
    const qint64 count = files.size();
    for (qint64 index = 0; index < count; ++index) {
      // Cancellation is checked only between files; a file already being shredded is stopped
      // through the stop token passed to `shred`.
      if (scope.Cancelled()) {
        outcome.cancelled = true;
        break;
      }
      const QString& path = files[index];
      scope.Progress({index, count, path});
      if (shred(path, scope.Stop())) {
        ++outcome.shredded;
        log.AppendLine(ShreddedLogLine(path));
      } else {
        outcome.failed << path;
        log.AppendLine(ShredFailedLogLine(path));
      }
    }
    // A final (count, count) report marks completion. A cancelled job skips it, so its last report
    // is the last file started.
    if (!outcome.cancelled) scope.Progress({count, count, QString()});
    return outcome;
  };
  return StartJob<ShredOutcome>(ui, std::move(owner), std::move(work), std::move(on_done), std::move(on_progress));
}

}  // namespace tollimar
