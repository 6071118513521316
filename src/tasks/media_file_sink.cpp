#include "tasks/media_file_sink.h"

#include <QDir>
#include <QFileInfo>

namespace tollimar {

MediaFileSink::MediaFileSink(const QString& target) : file_(target) {}

bool MediaFileSink::Open() {
  if (file_.fileName().isEmpty()) {
    error_ = QStringLiteral("no file name");
    return false;
  }
  const QFileInfo target(file_.fileName());
  if (!target.absoluteDir().exists()) {
    error_ = QStringLiteral("the folder %1 does not exist").arg(QDir::toNativeSeparators(target.absolutePath()));
    return false;
  }
  if (!file_.open(QIODevice::WriteOnly)) {
    error_ = file_.errorString();
    return false;
  }
  return true;
}

bool MediaFileSink::Commit() {
  if (!file_.isOpen()) return false;
  if (file_.commit()) return true;
  error_ = file_.errorString();
  return false;
}

}  // namespace tollimar
