#pragma once

#include <QString>

namespace tollimar::test {

// A 2-second clip with pictures and a 440 Hz tone (the converter tests'
// clip).
QString ShortPlayerClip();

// A 10-second clip of small pictures with the tone: room to pause and seek.
QString LongPlayerClip();

// A clip of `seconds` of pictures of `size` ("320x240") at `rate` frames
// per second with the tone, made in a folder that lives as long as the
// program; empty when it could not be made.
QString GeneratedClip(const QString& name, double seconds, const QString& size, const QString& rate);

// A file of plain text that no media framework plays.
QString TextFile();

}  // namespace tollimar::test
