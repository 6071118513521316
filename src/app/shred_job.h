#pragma once

#include "platform/job.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <stop_token>

namespace tollimar {

class RunLog;

// What a shred job did: the files that could not be shredded (in order),
// and whether it was cancelled before the last file.
struct ShredOutcome {
  QStringList failed;
  int shredded = 0;
  bool cancelled = false;
};

// How one file is shredded (ShredOneFile; tests give a fake).
using ShredFunction = std::function<bool(const QString& path, std::stop_token stop)>;

// Log lines of the shred job.
QString ShreddedLogLine(const QString& path);  // "File shredded: " + path
// The line for a failed file: the path immediately followed by "is error".
QString ShredFailedLogLine(const QString& path);

// Shreds `files` one after another on the job's thread, in order; a failing
// file does not stop the others. Before each file `on_progress` gets
// (index, count, path); each file's result becomes a line in `log`. The
// outcome reaches `on_done` on the user-interface thread.
std::unique_ptr<Job> StartShredJob(UiDispatcher& ui, LifetimeToken owner, QStringList files, RunLog& log,
                                   ShredFunction shred, std::function<void(const JobProgress&)> on_progress,
                                   std::function<void(ShredOutcome)> on_done);

}  // namespace tollimar
