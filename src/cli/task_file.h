#pragma once

#include "tasks/task_item.h"

#include <QList>
#include <QString>

namespace tollimar::cli {

// Reads a task file: one task command per line (the arguments of download,
// convert or upload, words split as a shell splits them with double quotes),
// blank lines and lines starting with "#" ignored. False with a message that
// names the line when the file cannot be read or a line cannot make its
// tasks; no task is returned then.
bool ReadTaskFile(const QString& path, QList<TaskPtr>& tasks, QString& error);

}  // namespace tollimar::cli
