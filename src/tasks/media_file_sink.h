#pragma once

#include <QSaveFile>
#include <QString>

namespace tollimar {

// Where a media transfer writes: a temporary file in the target's folder,
// filled as the data arrives (memory use stays small whatever the size),
// which replaces the target in one step when the transfer is over, whatever
// its outcome, so a broken-off transfer leaves what had arrived. When the
// data cannot be written (missing folder, full disk) the temporary file is
// removed and an older file of the target's name is left as it was.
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
  void Discard() { file_.cancelWriting(); file_.commit(); }
  // Why Open or Commit failed, for the run log.
  QString ErrorText() const { return error_; }

 private:
  QSaveFile file_;
  QString error_;
};

}  // namespace tollimar
