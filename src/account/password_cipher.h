#pragma once

// Stored form of account passwords: upper-case hexadecimal of the plain
// length (4 bytes, little-endian, not encrypted) followed by the password
// encrypted with AES-128 in ECB mode, the last block filled up with zero
// bytes. The key is the first 16 bytes of the key text (zero-filled).
// Settings files written in this form must keep loading, byte for byte.

#include "platform/result.h"

#include <QString>

namespace tollimar::account {

// The user name without white space and control characters at both ends,
// in upper case, followed by a fixed text of 36 characters.
QString AccountKeyText(const QString& userName);

QString EncryptPassword(const QString& plain, const QString& keyText);

// Fails when a pair of characters is not hexadecimal (or a single character
// is left over), and with "Invalid buffer size for decryption" when the bytes
// after the length are not whole blocks, which includes the stored form of an
// empty password; the account windows then show an empty password. A wrong
// key is not detected: the result is then whatever text comes out.
Outcome<QString> DecryptPassword(const QString& text, const QString& keyText);

// Removes characters up to and including the space (white space and control
// characters) from both ends: the trimming of user names in the store.
QString TrimAccountName(const QString& name);

}  // namespace tollimar::account
