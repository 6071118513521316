/*
 * Makes the media tests' clips on demand. The short clip is the converter harness's `TestClip`.
 * Generated clips are encoded by the harness's `Convert` into one temporary folder that is shared
 * for the program's whole run. The long clip and the text file are made on first call and reused
 * afterwards.
 */
#include "media/player_clips.h"

#include "convert/conversion_harness.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tollimar::test {
namespace {

QTemporaryDir& Folder() {
  // The folder is created on first use and removed at program exit, so the returned paths stay
  // valid for every test in the run.
  static QTemporaryDir folder;
  return folder;
}

}  // namespace

QString ShortPlayerClip() { return TestClip(); }

QString GeneratedClip(const QString& name, double seconds, const QString& size, const QString& rate) {
  const QString path = QDir(Folder().path()).filePath(name);
  TOutputOptions output;
  output.FileName = path;
  output.VideoCodec = QStringLiteral("mpeg4");
  output.AudioCodec = QStringLiteral("pcm_s16le");
  // Returns an empty path when the conversion did not finish.
  return Convert(GeneratedInput(seconds, size, rate), output).finished ? path : QString();
}

QString LongPlayerClip() {
  static const QString clip = GeneratedClip(QStringLiteral("long.avi"), 10, QStringLiteral("64x48"), QStringLiteral("10"));
  return clip;
}

QString TextFile() {
  // The lambda runs only once; an empty result from a failed write is cached too and not retried.
  static const QString path = [] {
    const QString file_path = QDir(Folder().path()).filePath(QStringLiteral("notes.avi"));
    QFile file(file_path);
    if (!file.open(QIODevice::WriteOnly)) return QString();
    file.write("These are notes, not a video.\nSecond line of them.\n");
    return file_path;
  }();
  return path;
}

}  // namespace tollimar::test
