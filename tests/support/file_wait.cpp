/*
 * Waits for a condition on a file by running a local event loop that file-system notifications
 * drive. The loop watches the file's folder and, once the file exists, the file itself. Each
 * notification reruns the check, which quits the loop when ready() holds, and a single-shot timer
 * ends the loop after timeout_ms.
 */
#include "support/file_wait.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

namespace tollimar::test {

bool WaitForFile(const QString& path, const std::function<bool()>& ready, int timeout_ms) {
  QFileSystemWatcher watcher;
  QEventLoop loop;
  const auto check = [&] {
    // A file that appears after the folder was watched is watched from then on.
    if (QFile::exists(path) && !watcher.files().contains(path)) watcher.addPath(path);
    if (ready()) loop.quit();
  };
  QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, check);
  QObject::connect(&watcher, &QFileSystemWatcher::fileChanged, &loop, check);
  // Watching the folder catches the file being created, which a watch on the file alone cannot do
  // before the file exists.
  watcher.addPath(QFileInfo(path).absolutePath());
  QTimer::singleShot(timeout_ms, &loop, &QEventLoop::quit);
  // The first check runs as soon as the loop starts, so a file that is already ready returns
  // without waiting for a change.
  QTimer::singleShot(0, &loop, check);
  loop.exec();
  // Checked once more after the loop, so a timeout still reports the latest state.
  return ready();
}

}  // namespace tollimar::test
