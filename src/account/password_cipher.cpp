/*
 * Stores a password as hex text. The stored bytes are a four-byte little-endian length, then the
 * UTF-8 bytes zero-filled to whole 16-byte blocks and run through AES-128 in ECB mode without
 * padding. The key is the first 16 UTF-8 bytes of a key text; for an account that text is the
 * trimmed, upper-cased user name followed by a fixed suffix. Decryption turns the hex back into
 * bytes, skips the length, decrypts the blocks and ends the text at the first zero byte.
 */
#include "account/password_cipher.h"

#include <openssl/evp.h>

#include <QByteArray>

#include <array>
#include <cstdint>
#include <memory>

namespace tollimar::account {
namespace {

constexpr int kBlockSize = 16;
constexpr char kKeySuffix[] = "B3E91D4A-5F08-4C2E-8A61-0D7B9E3C1F54";

struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

std::array<unsigned char, kBlockSize> AesKey(const QString& keyText) {
  std::array<unsigned char, kBlockSize> key{};
  const QByteArray bytes = keyText.toUtf8();
  // A key text of 10 bytes is followed by six zero bytes; one of 20 bytes loses its last 4, so
  // only the first 16 bytes of name and suffix count.
  for (int i = 0; i < kBlockSize && i < bytes.size(); ++i) key[i] = static_cast<unsigned char>(bytes[i]);
  return key;
}

// Runs whole blocks through AES-128-ECB without padding. Returns false only
// when the crypto library refuses, which it does not for whole blocks.
bool RunBlocks(const QByteArray& input, const QString& keyText, bool encrypt, QByteArray& output) {
  const CipherContext context(EVP_CIPHER_CTX_new());
  if (!context) return false;
  const auto key = AesKey(keyText);
  if (EVP_CipherInit_ex(context.get(), EVP_aes_128_ecb(), nullptr, key.data(), nullptr, encrypt ? 1 : 0) != 1)
    return false;
  // Padding is turned off because the input is always whole blocks, so the output is the same size
  // as the input.
  EVP_CIPHER_CTX_set_padding(context.get(), 0);
  // One block of slack covers what the final step may write after the update.
  output.resize(input.size() + kBlockSize);
  int written = 0;
  if (EVP_CipherUpdate(context.get(), reinterpret_cast<unsigned char*>(output.data()), &written,
                       reinterpret_cast<const unsigned char*>(input.constData()), static_cast<int>(input.size())) != 1)
    return false;
  int tail = 0;
  if (EVP_CipherFinal_ex(context.get(), reinterpret_cast<unsigned char*>(output.data()) + written, &tail) != 1)
    return false;
  output.resize(written + tail);
  return true;
}

int HexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  return -1;
}

Result NotHexadecimal(const QString& pair) {
  return Result::Fail(QLatin1Char('\'') + pair + QStringLiteral("' is not a valid hexadecimal value"));
}

Outcome<QByteArray> HexToBytes(const QString& text) {
  // An odd length fails and names the last character.
  if (text.size() % 2 != 0) return NotHexadecimal(text.right(1));
  QByteArray bytes;
  bytes.reserve(text.size() / 2);
  for (qsizetype i = 0; i < text.size(); i += 2) {
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return NotHexadecimal(text.mid(i, 2));
    bytes.append(static_cast<char>(high * 16 + low));
  }
  return bytes;
}

}  // namespace

QString TrimAccountName(const QString& name) {
  qsizetype begin = 0;
  qsizetype end = name.size();
  while (begin < end && name[begin].unicode() <= u' ') ++begin;
  while (end > begin && name[end - 1].unicode() <= u' ') --end;
  return name.mid(begin, end - begin);
}

QString AccountKeyText(const QString& userName) {
  return TrimAccountName(userName).toUpper() + QLatin1String(kKeySuffix);
}

QString EncryptPassword(const QString& plain, const QString& keyText) {
  QByteArray padded = plain.toUtf8();
  const auto length = static_cast<std::uint32_t>(padded.size());
  QByteArray stored;
  // The length is written low byte first: 5 becomes 05 00 00 00.
  for (int shift = 0; shift < 32; shift += 8) stored.append(static_cast<char>((length >> shift) & 0xFF));
  const qsizetype remainder = padded.size() % kBlockSize;
  // The bytes are zero-filled to a whole block: 5 bytes get 11 zeros, and 16 bytes get none.
  if (remainder != 0) padded.append(QByteArray(kBlockSize - remainder, '\0'));
  QByteArray cipher;
  // An empty password is not encrypted at all and is stored as the length alone, hex 00000000.
  if (!padded.isEmpty() && !RunBlocks(padded, keyText, true, cipher)) return QString();
  stored.append(cipher);
  // Each byte becomes two upper-case hex characters.
  return QString::fromLatin1(stored.toHex().toUpper());
}

Outcome<QString> DecryptPassword(const QString& text, const QString& keyText) {
  const Outcome<QByteArray> hex = HexToBytes(text);
  if (!hex) return hex.Status();
  const QByteArray& bytes = hex.Value();
  // With nothing after the length the check falls on the whole sequence.
  const QByteArray blocks = bytes.size() > 4 ? bytes.mid(4) : bytes;
  if (blocks.size() % kBlockSize != 0) return Result::Fail(QStringLiteral("Invalid buffer size for decryption"));
  if (bytes.size() <= 4) return QString();
  QByteArray plain;
  if (!RunBlocks(blocks, keyText, false, plain)) return QString();
  // The zero fill is cut off at the first zero byte; the stored length is not read.
  const qsizetype zero = plain.indexOf('\0');
  return QString::fromUtf8(zero < 0 ? plain : plain.left(zero));
}

}  // namespace tollimar::account
