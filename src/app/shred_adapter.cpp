#include "app/shred_adapter.h"

#include "cleaning/file_shredder.h"

#include <QFile>

namespace tollimar {

bool ShredOneFile(const QString& path, std::stop_token stop) {
  // The shredder checks for a stop between files only, for now.
  if (stop.stop_requested()) return false;
  return cleaning::ShredFile(QFile::encodeName(path).toStdString(), 1);
}

}  // namespace tollimar
