/*
 * Percent-encodes each disallowed byte of the trimmed UTF-8 address and copies every other byte,
 * so the result is plain ASCII.
 */
#include "sites/request_address.h"

#include <QByteArrayView>

namespace tollimar {

QString RequestAddress(const QString& address) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  QByteArray encoded;
  for (const char c : address.trimmed().toUtf8()) {
    const auto byte = static_cast<unsigned char>(c);
    // The unsigned cast makes bytes of 128 and above compare as high: "é" (0xC3 0xA9) becomes
    // "%C3%A9".
    if (byte <= 0x20 || byte >= 0x7f || QByteArrayView("\"<>^`{|}").contains(c)) {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0x0f];
    } else {
      encoded += c;
    }
  }
  return QString::fromLatin1(encoded);
}

}  // namespace tollimar
