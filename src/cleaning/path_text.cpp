/*
 * Turns path bytes into text for display. DisplayPath uses Qt's file-name decoding. PrintablePath
 * walks the bytes with DecodeOne and writes control characters and undecodable bytes as hex
 * escapes. IsUtf8 applies the same DecodeOne rules, so it agrees with PrintablePath on which bytes
 * are well-formed UTF-8.
 */
#include "cleaning/path_text.h"

#include <QFile>

#include <algorithm>

namespace tollimar::cleaning {
namespace {

// The code point of the well-formed UTF-8 sequence at the start of `bytes`
// and its length; length 0 when the first byte starts no such sequence.
std::pair<char32_t, size_t> DecodeOne(std::string_view bytes) {
  // Callers must pass non-empty bytes, because byte(0) is read unchecked; both callers loop only
  // while bytes remain.
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {lead, 1};
  size_t length = 0;
  char32_t point = 0;
  char32_t lowest = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, point = lead & 0x1F, lowest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, point = lead & 0x0F, lowest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, point = lead & 0x07, lowest = 0x10000;
  } else {
    return {0, 0};
  }
  // A sequence cut off by the end of the bytes is rejected, e.g. a lone E2 as the last byte.
  if (bytes.size() < length) return {0, 0};
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {0, 0};
    point = (point << 6) | (byte(i) & 0x3F);
  }
  // Rejects overlong forms (C0 80 would give 0, below lowest 0x80), values beyond U+10FFFF and
  // UTF-16 surrogates.
  if (point < lowest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return {0, 0};
  return {point, length};
}

void AppendEscaped(QString& text, const char* prefix, unsigned value) {
  text += QLatin1String(prefix) + QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

QString DisplayPath(const std::string& path) {
  return QFile::decodeName(QByteArray::fromRawData(path.data(), static_cast<qsizetype>(path.size())));
}

QString PrintablePath(std::string_view path) {
  const bool plain = std::all_of(path.begin(), path.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x7F;
  });
  // Printable ASCII maps one to one through Latin-1, so no decoding is needed.
  if (plain) return QString::fromLatin1(path.data(), static_cast<qsizetype>(path.size()));
  QString text;
  text.reserve(static_cast<qsizetype>(path.size()));
  while (!path.empty()) {
    const auto [point, length] = DecodeOne(path);
    // An undecodable lead byte is escaped alone and the scan resumes at the next byte, so the rest
    // of a broken sequence is escaped or decoded on its own.
    if (length == 0) {
      AppendEscaped(text, "\\x", static_cast<unsigned char>(path.front()));
      path.remove_prefix(1);
      continue;
    }
    if (point < 0x20 || point == 0x7F)
      AppendEscaped(text, "\\x", point);
    else if (point >= 0x80 && point < 0xA0)
      AppendEscaped(text, "\\u00", point);
    else
      text += QString::fromUcs4(&point, 1);
    path.remove_prefix(length);
  }
  return text;
}

bool IsUtf8(std::string_view bytes) {
  while (!bytes.empty()) {
    const size_t length = DecodeOne(bytes).second;
    if (length == 0) return false;
    bytes.remove_prefix(length);
  }
  return true;
}

}  // namespace tollimar::cleaning
