#pragma once

#include <QString>

namespace tollimar {

struct TzelTaskItem;

// The file a task makes: an upload task's upload file, a conversion's
// output (also for a download that is converted), a download's file.
QString DestinationFile(const TzelTaskItem& task);

// The text of the error box for a destination video that does not exist:
// the path, a line break and "Video File Not Exists!".
QString MissingVideoText(const QString& path);

// Shows `path` in the file manager, selected (org.freedesktop.FileManager1
// ShowItems on the session bus); when that cannot be done, opens its
// folder. A path that does not exist shows its folder instead. An empty
// path does nothing; failures say nothing.
void ShowInFileManager(const QString& path);

}  // namespace tollimar
