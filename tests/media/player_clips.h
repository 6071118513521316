#pragma once

#include <QString>

namespace tollimar::test {

// A 2-second clip with pictures and a 440 Hz tone (the converter tests'
// clip).
QString ShortPlayerClip();

// A 10-second clip of small pictures with the tone: room to pause and seek.
QString LongPlayerClip();

// A file of plain text that no media framework plays.
QString TextFile();

}  // namespace tollimar::test
