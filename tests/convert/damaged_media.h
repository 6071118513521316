#pragma once

#include "convert/input_options.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tollimar::test {

// Damaged and irregular inputs made from generated clips, as users have
// them: overwritten bytes, recordings joined end to end, sound whose
// format changes midway.

// Converts the input to `path` (its extension picks the container) with
// the converter's default codecs, or the ones named; empty when it failed.
QString MakeMedia(const TInputOptions& input, const QString& path, const QString& video_codec = QString(),
                  const QString& audio_codec = QString(), bool no_audio = false);

// Overwrites `count` bytes at `offset` with `value`; false when the file is
// shorter.
bool OverwriteBytes(const QString& path, qint64 offset, qint64 count, char value);

// Fills the payload of every video chunk ("00dc") of an AVI file with 0xFF,
// keeping the file's structure; returns how many chunks it damaged.
int DamageAviVideoChunks(const QString& path);

// Writes the files one after the other into `path`, as `cat` would.
bool JoinFiles(const QStringList& parts, const QString& path);

// A lavfi input of a sine tone with the given rate and channel count.
TInputOptions ToneInput(double seconds, int sample_rate, int channels);

}  // namespace tollimar::test
