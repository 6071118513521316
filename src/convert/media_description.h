#pragma once

#include <QString>
#include <QStringList>

namespace tollimar {

// The converter's description of a media file (name, format, duration,
// streams), one line each, read with a converter of its own loaded from
// `libraryFolder`. Empty when the file does not exist, the converter cannot
// be loaded or the file cannot be read. Blocks while the file is probed, so
// windows call it from a job; any thread.
QStringList ReadMediaDescription(const QString& path, const QString& libraryFolder);

}  // namespace tollimar
