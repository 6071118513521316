#pragma once

#include "tasks/task_item.h"

#include <QCommandLineParser>
#include <QList>
#include <QString>

namespace tollimar::cli {

// upload FILE... : the options of the upload form, and its tasks. One file
// fills the single page (--title), several the batch page (each titled with
// its file name). The account is --user/--password or the default one;
// nothing is saved.
void SetUpUploadParser(QCommandLineParser& parser);

// The upload tasks of a parsed command line; false with the usage error
// (the form's first failing check, with the option that fills its field).
bool BuildUploadTasks(const QCommandLineParser& parser, QList<TaskPtr>& tasks, QString& error);

}  // namespace tollimar::cli
