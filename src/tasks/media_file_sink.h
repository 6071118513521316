#pragma once

#include <QString>
#include <QTemporaryFile>

namespace tollimar {

// Where a media transfer writes: a temporary file in the target's folder
// (".NAME.XXXXXX.part"), filled as the data arrives so memory use stays small
// whatever the size, which takes the target's place in one rename when the
// transfer is over, whatever its outcome: a broken-off transfer leaves what
// had arrived. When the data cannot be written (missing folder, full disk)
// the temporary file is removed and an older file of the target's name is
// left as it was. The file is not synced to the disk at the end (a download
// can be fetched again; waiting for the disk would halve the speed).
class MediaFileSink {
 public:
  explicit MediaFileSink(const QString& target);
  MediaFileSink(const MediaFileSink&) = delete;
  MediaFileSink& operator=(const MediaFileSink&) = delete;

  // Creates the temporary file; false when that is impossible (see ErrorText).
  bool Open();
  // The device the transfer writes to; valid after a successful Open.
  QIODevice& Device() { return file_; }
  // Puts what arrived in place of the target; false when the data could not
  // all be written or the target could not be replaced (see ErrorText).
  bool Commit();
  // Removes the temporary file and leaves the target as it was.
  void Discard();
  // Why Open or Commit failed, for the run log.
  QString ErrorText() const { return error_; }

 private:
  QString target_;
  QTemporaryFile file_;
  QString error_;
};

}  // namespace tollimar
