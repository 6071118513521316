#pragma once

#include "platform/result.h"

#include <QString>
#include <QTemporaryFile>

#include <sys/types.h>

namespace tollimar {

// The process's file-creation mask, read without changing it.
mode_t ProcessUmask();

// Where a media transfer writes: a temporary file in the target's folder
// (".NAME.XXXXXX.part", NAME shortened when the whole would be longer than
// the folder allows), filled as the data arrives so memory use stays small
// whatever the size, which takes the target's place in one rename when the
// transfer is over, whatever its outcome: a broken-off transfer leaves what
// had arrived. When the data cannot be written (missing folder, full disk)
// the temporary file is removed and an older file of the target's name is
// left as it was. The file is not synced to the disk at the end (a download
// can be fetched again; waiting for the disk would halve the speed).
// A new file gets the permissions the user's umask gives new files; a
// replaced one keeps its own.
class MediaFileSink {
 public:
  explicit MediaFileSink(const QString& target);
  MediaFileSink(const MediaFileSink&) = delete;
  MediaFileSink& operator=(const MediaFileSink&) = delete;

  // Creates the temporary file; fails with the reason when that is impossible.
  Result Open();
  // The device the transfer writes to; valid after a successful Open.
  QIODevice& Device() { return file_; }
  // Puts what arrived in place of the target; false when the data could not
  // all be written or the target could not be replaced (with the reason; a
  // sink that never opened fails with the reason it did not).
  Result Commit();
  // Removes the temporary file and leaves the target as it was.
  void Discard();

  // The QTemporaryFile template of the temporary file for `target`.
  static QString TemporaryTemplate(const QString& target);

 private:
  Result OpenTemporaryFile();

  QString target_;
  QTemporaryFile file_;
  QString open_error_;  // why Open failed
};

}  // namespace tollimar
