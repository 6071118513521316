#pragma once

// How the tests print Qt values and the cases of their tables. Include it in
// every test file that compares Qt values or defines table cases, so that a
// failure reads as text and the names of parameterised tests (which ctest
// takes from the printed parameter) are plain and the same at every run.

#include <QByteArray>
#include <QString>

#include <ostream>
#include <string>
#include <string_view>

// In the namespace of the Qt types, where GoogleTest looks for them: text in
// double quotes, with line breaks, tabs, quotes, backslashes and other
// control characters escaped; letters beyond ASCII as they are (UTF-8).
void PrintTo(const QString& text, std::ostream* out);
// Bytes the same way; bytes that are not UTF-8 as \xNN.
void PrintTo(const QByteArray& bytes, std::ostream* out);

namespace tollimar::test {

// `text` as a name of a table case: ASCII letters and digits kept, every run
// of anything else one "_", no "_" at either end, at most 60 characters;
// "empty" for empty text and "blank" for text without a letter or digit.
// For the PrintTo of a case: ctest names a parameterised test after it, so
// keep the labels of one table distinct.
std::string CaseLabel(std::string_view text);

}  // namespace tollimar::test
