#pragma once

#include "platform/job.h"
#include "platform/result.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <stop_token>

namespace tollimar {

// The media description of a file (format, size, duration, bit rate, tags
// and streams, one line each), read with the converter plugin from
// `libraryFolder`. Blocks while it reads; a stop requested meanwhile ends
// the reading at the next input read and gives a failure.
Outcome<QStringList> DescribeMediaFile(const QString& fileName, const QString& libraryFolder,
                                       const std::stop_token& stop = {});

// The same as a job, so a window never probes on its own thread: the lines
// reach `on_result` on the user-interface thread unless `owner` is gone.
std::unique_ptr<Job> StartProbeJob(UiDispatcher& ui, LifetimeToken owner, QString fileName, QString libraryFolder,
                                   std::function<void(Outcome<QStringList>)> on_result);

}  // namespace tollimar
