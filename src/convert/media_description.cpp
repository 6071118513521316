#include "convert/media_description.h"

#include "convert/probe_job.h"

#include <QFileInfo>

namespace tollimar {

QStringList ReadMediaDescription(const QString& path, const QString& libraryFolder, const std::stop_token& stop) {
  if (!QFileInfo(path).isFile()) return {};
  const Outcome<QStringList> lines = DescribeMediaFile(path, libraryFolder, stop);
  return lines ? lines.Value() : QStringList();
}

}  // namespace tollimar
