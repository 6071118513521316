/*
 * Builds irregular media on disk for the conversion tests. ToneInput describes a lavfi sine
 * source, and MakeMedia converts such an input into a real file. OverwriteBytes and
 * DamageAviVideoChunks then corrupt that file in place, and JoinFiles concatenates finished files
 * byte for byte. Every helper reports failure through its return value: an empty path, false, or
 * 0.
 */
#include "damaged_media.h"

#include "conversion_harness.h"

#include <QFile>

namespace tollimar::test {

// Empty codec names are passed on unchanged, leaving the choice to the converter.
QString MakeMedia(const TInputOptions& input, const QString& path, const QString& video_codec,
                  const QString& audio_codec, bool no_audio) {
  TOutputOptions output;
  output.FileName = path;
  output.VideoCodec = video_codec;
  output.AudioCodec = audio_codec;
  output.DisableAudio = no_audio;
  return Convert(input, output).finished ? path : QString();
}

bool OverwriteBytes(const QString& path, qint64 offset, qint64 count, char value) {
  QFile file(path);
  // A range past the end is refused, so the file never grows; for example, offset 20000 and count
  // 5000 need at least 25000 bytes.
  if (!file.open(QIODevice::ReadWrite) || file.size() < offset + count || !file.seek(offset)) return false;
  return file.write(QByteArray(count, value)) == count;
}

int DamageAviVideoChunks(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite)) return 0;
  QByteArray bytes = file.readAll();
  // Video chunks are searched only between the "movi" list and the last "idx1", so the index
  // itself is never overwritten.
  const qsizetype movi = bytes.indexOf("movi");
  const qsizetype index = bytes.lastIndexOf("idx1");
  if (movi < 0 || index < movi) return 0;
  int damaged = 0;
  for (qsizetype at = bytes.indexOf("00dc", movi); at >= 0 && at < index; at = bytes.indexOf("00dc", at + 8)) {
    const auto* size_bytes = reinterpret_cast<const uchar*>(bytes.constData() + at + 4);
    // Reads the chunk size as a little-endian 32-bit value; for example, the bytes 10 27 00 00
    // give 10000.
    const qsizetype size = size_bytes[0] | size_bytes[1] << 8 | size_bytes[2] << 16 | size_bytes[3] << 24;
    // Matches with a zero size, or whose payload would run into idx1, are skipped as false hits.
    if (size <= 0 || at + 8 + size > index) continue;
    std::fill(bytes.begin() + at + 8, bytes.begin() + at + 8 + size, '\xff');
    ++damaged;
    // Jumps past the filled payload, and the next search starts 8 bytes further on, past the chunk
    // header.
    at += size;
  }
  // The buffer keeps its original length and is written back over the file from offset 0; a failed
  // write returns 0 even if chunks were counted.
  if (!file.seek(0) || file.write(bytes) != bytes.size()) return 0;
  return damaged;
}

// Reads every part into memory first, so an unreadable part returns false before the output is
// opened.
bool JoinFiles(const QStringList& parts, const QString& path) {
  QByteArray joined;
  for (const QString& part : parts) {
    QFile file(part);
    if (!file.open(QIODevice::ReadOnly)) return false;
    joined += file.readAll();
  }
  QFile out(path);
  return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(joined) == joined.size();
}

TInputOptions ToneInput(double seconds, int sample_rate, int channels) {
  TInputOptions input;
  input.FileFormat = QStringLiteral("lavfi");
  // Channel counts map to layouts as 1 to "mono", 2 to "stereo", 6 to "5.1", and any other count
  // to a form like "4c".
  QString layout = channels == 1 ? QStringLiteral("mono") : QStringLiteral("%1c").arg(channels);
  if (channels == 2) layout = QStringLiteral("stereo");
  if (channels == 6) layout = QStringLiteral("5.1");
  // arg(double) formats seconds with the shortest form, so 1 becomes "1".
  input.FileName = QStringLiteral("sine=frequency=440:sample_rate=%1:duration=%2,aformat=channel_layouts=%3")
                       .arg(sample_rate)
                       .arg(seconds)
                       .arg(layout);
  return input;
}

}  // namespace tollimar::test
