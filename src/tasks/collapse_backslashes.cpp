/*
 * Joins path parts and merges doubled "/" until none remain: "a///b" becomes "a//b" and then
 * "a/b".
 */
#include "tasks/collapse_backslashes.h"

namespace tollimar {

QString CollapseBackslashes(QString path) {
  while (path.contains(QLatin1String("//"))) path.replace(QLatin1String("//"), QLatin1String("/"));
  return path;
}

QString JoinFolderAndName(const QString& folder, const QString& fileName) {
  return CollapseBackslashes(folder + QLatin1Char('/') + fileName);
}

}  // namespace tollimar
