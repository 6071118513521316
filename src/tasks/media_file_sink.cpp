#include "tasks/media_file_sink.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tollimar {
namespace {

// A new file gets the usual permissions of a document; a replaced one keeps its own.
QFileDevice::Permissions PermissionsFor(const QString& target) {
  const QFileInfo existing(target);
  if (existing.exists()) return existing.permissions();
  return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
}

}  // namespace

MediaFileSink::MediaFileSink(const QString& target) : target_(target) {}

bool MediaFileSink::Open() {
  if (target_.isEmpty()) {
    error_ = QStringLiteral("no file name");
    return false;
  }
  const QFileInfo target(target_);
  if (!target.absoluteDir().exists()) {
    error_ = QStringLiteral("the folder %1 does not exist").arg(target.absolutePath());
    return false;
  }
  file_.setFileTemplate(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                        QStringLiteral(".XXXXXX.part"));
  if (!file_.open()) {
    error_ = file_.errorString();
    return false;
  }
  return true;
}

bool MediaFileSink::Commit() {
  if (!file_.isOpen()) return false;
  const bool written = file_.flush() && file_.error() == QFileDevice::NoError;
  if (!written) {
    error_ = file_.errorString();
    Discard();
    return false;
  }
  file_.setPermissions(PermissionsFor(target_));
  if (std::rename(QFile::encodeName(file_.fileName()).constData(), QFile::encodeName(target_).constData()) != 0) {
    error_ = QString::fromLocal8Bit(std::strerror(errno));
    Discard();
    return false;
  }
  file_.setAutoRemove(false);
  file_.close();
  return true;
}

void MediaFileSink::Discard() {
  if (file_.isOpen()) file_.remove();
}

}  // namespace tollimar
