/*
 * Tests the stored password form: hexadecimal text holding an 8-digit length prefix, followed by
 * whole encrypted 16-byte blocks. The test values show that the prefix is the UTF-8 byte count
 * with its low byte first (0B is 11 for "secret-pass", 0D is 13). Keys come from AccountKeyText,
 * which ignores letter case and leading or trailing spaces and control characters and keeps only
 * the first sixteen characters. Decryption reports malformed text through Outcome, but it cannot
 * tell when the key is wrong.
 */
#include "account/password_cipher.h"

#include <gtest/gtest.h>

namespace tollimar::account {
namespace {

// Reference values computed with the openssl command line tool
// (openssl enc -aes-128-ecb -nopad) from the zero-filled plain text.
TEST(PasswordCipher, MatchesStoredFormByteForByte) {
  EXPECT_EQ(EncryptPassword(QStringLiteral("secret-pass"), AccountKeyText(QStringLiteral(" alice "))),
            QStringLiteral("0B00000058C0BB9DCA6E7A7D8AEC0F526332DF6A"));
  EXPECT_EQ(EncryptPassword(QStringLiteral("0123456789abcdefg"), AccountKeyText(QStringLiteral("abcdefghijklmnopqrs"))),
            QStringLiteral("1100000039B39D6F02E12DC4ECEA178484ADFCC0F448AD5909A4475500608C45DD25877C"));
}

// An empty password gives only the 8-digit prefix. One to sixteen bytes add one block (32 digits,
// 40 in all), and seventeen bytes add a second (72).
TEST(PasswordCipher, StoredLengthFollowsWholeBlocks) {
  const QString key = AccountKeyText(QStringLiteral("bob"));
  const struct {
    QString plain;
    int hexDigits;
  } cases[] = {
      {QString(), 8},
      {QStringLiteral("a"), 40},
      {QStringLiteral("0123456789abcdef"), 40},
      {QStringLiteral("0123456789abcdefg"), 72},
      {QStringLiteral("pässwörd€"), 40},  // 13 bytes in UTF-8
  };
  for (const auto& c : cases) {
    const QString stored = EncryptPassword(c.plain, key);
    EXPECT_EQ(stored.size(), c.hexDigits) << c.plain.toStdString();
    // The output always uses upper-case hex digits.
    EXPECT_EQ(stored, stored.toUpper());
    // The empty case is left out because its stored form does not decrypt (see the next test).
    if (!c.plain.isEmpty()) {
      EXPECT_EQ(DecryptPassword(stored, key).Value(), c.plain);
    }
  }
  EXPECT_EQ(EncryptPassword(QString(), key), QStringLiteral("00000000"));
  EXPECT_TRUE(EncryptPassword(QStringLiteral("pässwörd€"), key).startsWith(QStringLiteral("0D000000")));
}

TEST(PasswordCipher, EmptyPasswordReadsBackThroughTheBlockSizeError) {
  // Eight digits hold no block at all, so decryption fails on the block size and an empty password
  // cannot be read back.
  const Outcome<QString> plain = DecryptPassword(QStringLiteral("00000000"), AccountKeyText(QStringLiteral("bob")));
  ASSERT_FALSE(plain.IsOk());
  EXPECT_EQ(plain.Error(), QStringLiteral("Invalid buffer size for decryption"));
}

TEST(PasswordCipher, MalformedTextFailsToDecrypt) {
  const QString key = AccountKeyText(QStringLiteral("bob"));
  const char* malformed[] = {
      "0B08943927E4WT5TKM0X1I2X5TKH8Y386498DI9U",  // not hexadecimal
      "0B00000058C0BB9DCA6E7A7D8AEC0F526332DF6",   // a character left over
      "0B00000058C0BB9DCA6E7A7D8AEC0F526332DF6A00",  // not whole blocks
      "0B",
      "zz",
      "0B000000 8C0BB9DCA6E7A7D8AEC0F526332DF6A",
  };
  // The inputs fail on a bad digit, an odd digit count, a partial block, a lone prefix byte,
  // non-hex text and an embedded space.
  for (const char* text : malformed) EXPECT_FALSE(DecryptPassword(QString::fromLatin1(text), key).IsOk()) << text;
  // The error names the two-character pair that could not be read.
  EXPECT_EQ(DecryptPassword(QStringLiteral("0B08943927E4WT5TKM0X1I2X5TKH8Y386498DI9U"), key).Error(),
            QStringLiteral("'6G' is not a valid hexadecimal value"));
}

TEST(PasswordCipher, LowerCaseHexReadsTheSame) {
  // Lower-case digits are accepted, and the key for "ALICE" equals the key for " alice ".
  EXPECT_EQ(DecryptPassword(QStringLiteral("0ba12175dd72f00f6035edaa5e92bff8f949bd74"), AccountKeyText(QStringLiteral("ALICE")))
                .Value(),
            QStringLiteral("secret-pass"));
}

TEST(PasswordCipher, UserNamesDifferingInCaseAndSpacesShareTheKey) {
  const QString key = AccountKeyText(QStringLiteral("Alice"));
  // The key is the upper-cased name followed by a fixed text.
  EXPECT_EQ(key, QStringLiteral("ALICEB3E91D4A-5F08-4C2E-8A61-0D7B9E3C1F54"));
  for (const char* name : {"alice", " ALICE", "aLiCe\t\r\n", "\x01" "alice\x1f"})
    EXPECT_EQ(AccountKeyText(QString::fromLatin1(name)), key) << name;
  // A space inside the name is kept, so it changes the key.
  EXPECT_NE(AccountKeyText(QStringLiteral("al ice")), key);
}

TEST(PasswordCipher, LongUserNamesShareTheirFirstSixteenCharacters) {
  const QString stored = EncryptPassword(QStringLiteral("hunter2"), AccountKeyText(QStringLiteral("averylongusername1")));
  for (const char* name : {"AVERYLONGUSERNAMExyz", "averylongusernam", " averylongusername1 "})
    EXPECT_EQ(DecryptPassword(stored, AccountKeyText(QString::fromLatin1(name))).Value(), QStringLiteral("hunter2"))
        << name;
  // A changed character within the first sixteen gives a different key, so decryption produces
  // other text.
  EXPECT_NE(DecryptPassword(stored, AccountKeyText(QStringLiteral("averylongusrname1"))).Value(),
            QStringLiteral("hunter2"));
}

// There is no integrity check, so a wrong key still succeeds and returns different text.
TEST(PasswordCipher, WrongKeyIsNotDetected) {
  const QString stored = EncryptPassword(QStringLiteral("hunter2"), AccountKeyText(QStringLiteral("alice")));
  const Outcome<QString> plain = DecryptPassword(stored, AccountKeyText(QStringLiteral("bob")));
  ASSERT_TRUE(plain.IsOk());
  EXPECT_NE(plain.Value(), QStringLiteral("hunter2"));
}

}  // namespace
}  // namespace tollimar::account
