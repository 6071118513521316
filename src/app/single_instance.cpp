#include "app/single_instance.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tollimar {
namespace {

void WriteHolderId(int fd) {
  const QByteArray pid = QByteArray::number(static_cast<qlonglong>(::getpid())) + '\n';
  if (::ftruncate(fd, 0) != 0) return;
  // The id is a help for people and tests; the lock does not depend on it.
  [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.constData(), static_cast<size_t>(pid.size()), 0);
}

}  // namespace

QString SingleInstance::DefaultLockPath() {
  const QString name = QString::fromLatin1(kSingleInstanceName);
  const QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
  if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
    return QDir(runtime).filePath(name + QStringLiteral(".lock"));
  return QDir(QDir::tempPath()).filePath(name + QLatin1Char('-') + QString::number(::getuid()) +
                                         QStringLiteral(".lock"));
}

SingleInstance::SingleInstance(const QString& lock_path) {
  // O_NOFOLLOW: in a shared temp folder a planted link must not make us
  // truncate someone else's file.
  fd_ = ::open(QFile::encodeName(lock_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) return;
  int locked;
  do {
    locked = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked == 0) {
    WriteHolderId(fd_);
    return;
  }
  another_runs_ = (errno == EWOULDBLOCK);
  ::close(fd_);
  fd_ = -1;
}

SingleInstance::~SingleInstance() {
  if (fd_ >= 0) ::close(fd_);  // closing the only descriptor drops the lock
}

}  // namespace tollimar
