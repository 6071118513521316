/*
 * Gives Qt's writable movies location, or the home folder when that is empty, ending with "/".
 */
#include "platform/special_folders.h"

#include <QDir>
#include <QStandardPaths>

namespace tollimar {

QString CommonVideosFolder() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
  if (folder.isEmpty()) folder = QDir::homePath();
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

}  // namespace tollimar
