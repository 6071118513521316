#pragma once

#include <QJsonObject>
#include <QString>

namespace tollimar::cli {

// Line output of tollimar-cli. Every call writes one whole line and flushes,
// so lines from several threads never interleave and a pipe sees each line
// as soon as it is printed. --json output is one compact object per line.
void PrintLine(const QString& line);
void PrintError(const QString& line);
void PrintJson(const QJsonObject& object);

// True when standard output is a terminal (progress lines are drawn only then).
bool StdoutIsTerminal();

// Redraws the one progress line at the bottom of a terminal; PrintLine
// clears it first so log lines scroll above it.
void PrintProgressLine(const QString& line);
void ClearProgressLine();

}  // namespace tollimar::cli
