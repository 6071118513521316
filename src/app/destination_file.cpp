/*
 * Maps a task to the file it produces and opens that file's place in the desktop's file manager.
 * ShowInFileManager asks the freedesktop FileManager1 service over the session D-Bus to show the
 * item. It falls back to opening the folder through QDesktopServices when there is no bus or the
 * call fails.
 */
#include "app/destination_file.h"

#include "tasks/task_item.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace tollimar {

QString DestinationFile(const TzelTaskItem& task) {
  // Upload is checked before convert and download is the remaining case, so a task with several
  // kinds gives the first match.
  if (task.Kinds & tkUpload) return task.UploadParams.FileName;
  if (task.Kinds & tkConvert) return task.ConvertFile;
  return task.DownloadFile;
}

QString MissingVideoText(const QString& path) { return path + QStringLiteral("\rVideo File Not Exists!"); }

namespace {

void OpenFolder(const QString& folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); }

}  // namespace

void ShowInFileManager(const QString& path) {
  if (path.isEmpty()) return;
  const QFileInfo file(path);
  // Example: an existing "/v/a.mp4" is shown itself, with "/v" as the fallback folder; a missing
  // one gives "/v" in both roles.
  const QString shown = file.exists() ? file.absoluteFilePath() : file.absolutePath();
  const QString folder = file.exists() ? file.absolutePath() : shown;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    OpenFolder(folder);
    return;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  // ShowItems takes a list of file URLs and a startup id, which is left empty here.
  call << QStringList{QUrl::fromLocalFile(shown).toString()} << QString();
  // Asked without waiting: when no file manager answers, the folder opens.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
  // The call times out after 5000 ms; a timeout reports an error, so the folder opens then too.
  // The watcher has no parent and deletes itself once finished.
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [folder](QDBusPendingCallWatcher* done) {
    if (done->isError()) OpenFolder(folder);
    done->deleteLater();
  });
}

}  // namespace tollimar
