#pragma once

#include <QString>

namespace tollimar {

// The input of one conversion job.
struct TInputOptions {
  QString FileName;
  QString FileFormat;      // input format name; empty = detect
  qint64 StartTime = -1;   // milliseconds into the input; -1 = from the start
  qint64 Duration = -1;    // milliseconds to convert; -1 = to the end
  QString ExtOptions;      // extra input options, one "name=value" per line

  void Initialise() { *this = TInputOptions{}; }
};

}  // namespace tollimar
