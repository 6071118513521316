/*
 * Finds and starts the separate updater, passing the update addresses, the local version file and
 * the running program's path, which it needs to start the program again.
 */
#include "update/updater.h"

#include "platform/program_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace tollimar {
namespace {

QString RunningProgramPath() {
  // On Linux /proc/self/exe is a link to the running executable; its target is that program's full
  // path, or empty when it cannot be read.
  const QString target = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
  return target.isEmpty() ? QString() : target;
}

}  // namespace

QString UpdaterPath() { return BesideProgram(QStringLiteral("update/FileUpdate")); }

QStringList UpdaterArguments(const UpdateCheckRequest& request, const QString& program_path) {
  return {request.base_address, request.version_file_name, request.local_version_file, program_path};
}

Result StartUpdater(const UpdateCheckRequest& request) {
  const QString updater = UpdaterPath();
  if (!QFileInfo(updater).isExecutable())
    return Result::Fail(QStringLiteral("The updater %1 is missing or cannot be run").arg(updater));
  if (!QProcess::startDetached(updater, UpdaterArguments(request, RunningProgramPath()), QDir::currentPath()))
    return Result::Fail(QStringLiteral("The updater %1 could not be started").arg(updater));
  return Result::Ok();
}

}  // namespace tollimar
