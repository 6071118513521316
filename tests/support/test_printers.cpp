/*
 * Prints Qt text and bytes as quoted, escaped UTF-8 for GoogleTest messages, and turns any text
 * into a label of letters, digits and underscores for naming table cases.
 */
#include "support/test_printers.h"

#include <cstdio>

namespace {

void PrintEscaped(const QByteArray& utf8, std::ostream& out) {
  out << '"';
  const QString decoded = QString::fromUtf8(utf8);
  // The bytes count as UTF-8 only if decoding and re-encoding gives them back unchanged. A single
  // invalid byte makes every byte from 0x80 up print as \xNN.
  const bool valid = decoded.toUtf8() == utf8;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\n': out << "\\n"; continue;
      case '\r': out << "\\r"; continue;
      case '\t': out << "\\t"; continue;
      case '"': out << "\\\""; continue;
      case '\\': out << "\\\\"; continue;
      default: break;
    }
    // For example, byte 0x01 prints as \x01 and 0x7f as \x7F, while the named escapes above have
    // already taken line breaks, tabs, quotes and backslashes.
    if (byte < 0x20 || byte == 0x7f || (byte >= 0x80 && !valid)) {
      char hex[5];
      // Four characters plus the terminating NUL fit the five-byte buffer.
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out << hex;
    } else {
      out << c;
    }
  }
  out << '"';
}

}  // namespace

void PrintTo(const QString& text, std::ostream* out) { PrintEscaped(text.toUtf8(), *out); }

void PrintTo(const QByteArray& bytes, std::ostream* out) { PrintEscaped(bytes, *out); }

namespace tollimar::test {

std::string CaseLabel(std::string_view text) {
  constexpr std::size_t kLongest = 60;
  std::string label;
  bool gap = false;
  for (const char c : text) {
    const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!kept) {
      gap = true;
      continue;
    }
    // An underscore goes in only between two kept runs, so none comes first and a trailing gap
    // adds nothing; "  a-b! " gives "a_b".
    if (gap && !label.empty()) label += '_';
    gap = false;
    label += c;
    // The 60-character cap is checked after each letter, so a label never exceeds it.
    if (label.size() >= kLongest) break;
  }
  if (!label.empty()) return label;
  // No letter or digit at all: "empty" for zero-length text, "blank" for, say, "  -- ".
  return text.empty() ? std::string("empty") : std::string("blank");
}

}  // namespace tollimar::test
