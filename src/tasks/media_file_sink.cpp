#include "tasks/media_file_sink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace tollimar {
namespace {

// What the temporary name adds to the target's name: "." before it and
// ".XXXXXX.part" after it.
constexpr qsizetype kTemporaryNameExtra = 13;

// The longest file name the folder takes, in bytes.
qsizetype NameLimit(const QString& folder) {
  const long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<qsizetype>(limit) : 255;
}

// `name` cut to at most `bytes` bytes of its file-system form, never inside
// a UTF-8 sequence.
QByteArray CutName(const QByteArray& name, qsizetype bytes) {
  if (name.size() <= bytes) return name;
  qsizetype end = std::max<qsizetype>(bytes, 0);
  while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
  return name.left(end);
}

}  // namespace

mode_t ProcessUmask() {
  // The kernel reports it without changing it; umask() itself would have to
  // set it, which races with files other threads create meanwhile.
  QFile status(QStringLiteral("/proc/self/status"));
  if (status.open(QIODevice::ReadOnly)) {
    // Files of /proc report no size: read to the end instead of asking atEnd().
    for (const QByteArray& line : status.readAll().split('\n')) {
      if (!line.startsWith("Umask:")) continue;
      bool ok = false;
      const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
      if (ok) return static_cast<mode_t>(mask & 0777);
    }
  }
  return 022;
}

QString MediaFileSink::TemporaryTemplate(const QString& target) {
  const QFileInfo info(target);
  const QByteArray name = CutName(QFile::encodeName(info.fileName()), NameLimit(info.absolutePath()) - kTemporaryNameExtra);
  return info.absolutePath() + QStringLiteral("/.") + QFile::decodeName(name) + QStringLiteral(".XXXXXX.part");
}

MediaFileSink::MediaFileSink(const QString& target) : target_(target) {}

Result MediaFileSink::Open() {
  const Result opened = OpenTemporaryFile();
  open_error_ = opened.Error();
  return opened;
}

Result MediaFileSink::OpenTemporaryFile() {
  if (target_.isEmpty()) return Result::Fail(QStringLiteral("no file name"));
  const QFileInfo target(target_);
  if (!target.absoluteDir().exists()) {
    return Result::Fail(QStringLiteral("the folder %1 does not exist").arg(target.absolutePath()));
  }
  file_.setFileTemplate(TemporaryTemplate(target_));
  if (!file_.open()) return Result::Fail(file_.errorString());
  return Result::Ok();
}

Result MediaFileSink::Commit() {
  if (!file_.isOpen()) return Result::Fail(open_error_.isEmpty() ? QStringLiteral("not opened") : open_error_);
  const bool written = file_.flush() && file_.error() == QFileDevice::NoError;
  if (!written) {
    const QString reason = file_.errorString();
    Discard();
    return Result::Fail(reason);
  }
  // A replaced file keeps its permissions; a new one gets those any new file
  // of the user gets (the temporary file was made private).
  struct stat existing {};
  const QByteArray targetName = QFile::encodeName(target_);
  const mode_t mode = ::stat(targetName.constData(), &existing) == 0 ? (existing.st_mode & 07777)
                                                                       : (0666 & ~ProcessUmask());
  ::fchmod(file_.handle(), mode);
  if (std::rename(QFile::encodeName(file_.fileName()).constData(), targetName.constData()) != 0) {
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    Discard();
    return Result::Fail(reason);
  }
  file_.setAutoRemove(false);
  file_.close();
  return Result::Ok();
}

void MediaFileSink::Discard() {
  if (file_.isOpen()) file_.remove();
}

}  // namespace tollimar
