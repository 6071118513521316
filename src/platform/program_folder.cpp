/*
 * Builds the program's folder paths afresh on each call, from TOLLIMAR_HOME when set, else from
 * the running executable's location. The data folder choice is made by profile::DataFolderFor on
 * the program folder in file-name encoding.
 */
#include "platform/program_folder.h"

#include "profile/data_folder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tollimar {
namespace {

QString WithTrailingSlash(QString folder) {
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

QString ExecutableFolder() {
  // /proc/self/exe works without a QCoreApplication, which the engine must
  // not require of its callers.
  const QFileInfo exe(QStringLiteral("/proc/self/exe"));
  const QString target = exe.symLinkTarget();
  // The link can only be read where /proc exists; otherwise the current working folder stands in.
  if (target.isEmpty()) return QDir::currentPath();
  return QFileInfo(target).absolutePath();
}

}  // namespace

QString ProgramFolder() {
  const QByteArray home = qgetenv("TOLLIMAR_HOME");
  // cleanPath drops a trailing slash and resolves "..", so "/opt/t/../x/" becomes "/opt/x" and
  // then "/opt/x/".
  if (!home.isEmpty()) return WithTrailingSlash(QDir::cleanPath(QString::fromLocal8Bit(home)));
  return WithTrailingSlash(ExecutableFolder());
}

QString BesideProgram(const QString& name) { return ProgramFolder() + name; }

QString DataFolder() {
  // encodeName and decodeName convert between QString and the local file-name bytes both ways.
  const std::string folder = profile::DataFolderFor(QFile::encodeName(ProgramFolder()).toStdString());
  return QFile::decodeName(QByteArray::fromStdString(folder));
}

QString InDataFolder(const QString& name) { return DataFolder() + name; }

}  // namespace tollimar
