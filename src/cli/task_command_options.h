#pragma once

#include "tasks/task_item.h"

#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>

namespace tollimar::cli {

// The task commands (download, convert, upload) turn their arguments into
// task records filled as the program's own dialogs fill them. Each kind has
// a parser set-up (options and positional arguments) and a builder that reads
// a parsed command line; `run TASKFILE` uses the same pair for every line.

enum class TaskCommand { Download, Convert, Upload };

// The command a name stands for; false for any other name.
bool TaskCommandOf(const QString& name, TaskCommand& command);

void SetUpTaskParser(TaskCommand command, QCommandLineParser& parser);

// The tasks of a parsed command line (Row -1, not yet in a list). False with
// a message (the usage error to report) when the arguments cannot make them.
bool BuildTasks(TaskCommand command, const QCommandLineParser& parser, QList<TaskPtr>& tasks, QString& error);

// --stall-timeout SECONDS of the download command: how long a download may
// receive nothing before it fails. Without the option downloads wait until
// interrupted.
QCommandLineOption StallTimeoutOption();
// The option's value (zero when not given); false with a message for a value
// that is not a positive number of seconds.
bool ReadStallTimeout(const QCommandLineParser& parser, std::chrono::milliseconds& timeout, QString& error);

}  // namespace tollimar::cli
