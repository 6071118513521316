/*
 * Encodes the path for the file system, shreds it with pass parameter 1, and reduces the
 * shredder's result to success or failure.
 */
#include "app/shred_adapter.h"

#include "cleaning/file_shredder.h"

#include <QFile>

#include <utility>

namespace tollimar {

bool ShredOneFile(const QString& path, std::stop_token stop) {
  return cleaning::ShredFile(QFile::encodeName(path).toStdString(), 1, std::move(stop)).IsOk();
}

}  // namespace tollimar
