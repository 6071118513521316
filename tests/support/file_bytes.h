#pragma once

#include <QByteArray>
#include <QString>

namespace tollimar::test {

// The whole content of a file, or "<missing>" when it cannot be read, so a
// missing file never passes for an empty one.
QByteArray ReadAll(const QString& path);

// Writes bytes as the whole content of path; a failed open or short write
// fails the test.
void WriteAll(const QString& path, const QByteArray& bytes);

}  // namespace tollimar::test
