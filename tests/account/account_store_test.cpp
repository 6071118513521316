/*
 * Tests the account store against a temporary home created by test::TempHome. Tests that check
 * file bytes or permissions reach the store's Tollimar.ini and Tollimar.reg through home.file. The
 * tests cover loading the stored form, saving and replacing accounts, matching names that differ
 * in case or spaces, deleting, refusing to write, and owner-only file permissions. LoadAccounts
 * fills two parallel lists by out-parameter, and ReadDefaultAccount returns the last account
 * saved. FindAccountPassword and ReadStoredPassword work on those lists without touching the
 * files.
 */
#include "account/account_store.h"

#include "account/password_cipher.h"
#include "support/file_bytes.h"
#include "support/obey_file_permissions.h"
#include "support/temp_home.h"

#include <QFile>
#include <gtest/gtest.h>

namespace tollimar::account {
namespace {

using tollimar::test::WriteAll;

TEST(AccountStore, SettingsFilesInTheStoredFormLoad) {
  test::TempHome home;
  // The settings are written by hand with CRLF line ends, so loading is tested independently of
  // the saving code.
  WriteAll(home.file(QStringLiteral("Tollimar.ini")),
            "[DefaultAccount]\r\nUserName=alice\r\nPassword=0B22492E18152B4A9FC5298D05EA557CFF643E65\r\n"
            "[UserAccounts]\r\nalice=0B22492E18152B4A9FC5298D05EA557CFF643E65\r\nbob=00000000\r\n");
  QStringList names, passwords;
  LoadAccounts(names, passwords);
  // Names come back in file order, and bob is kept even though his stored password is empty.
  EXPECT_EQ(names, (QStringList{QStringLiteral("alice"), QStringLiteral("bob")}));
  const StoredAccount account = ReadDefaultAccount();
  EXPECT_EQ(account.UserName, QStringLiteral("alice"));
  // The stored hex decrypts only when the user name is given as the key text.
  EXPECT_EQ(ReadStoredPassword(account.Password, account.UserName), QStringLiteral("secret-pass"));
  // An empty password is stored as its length alone and reads back empty.
  EXPECT_EQ(FindAccountPassword(names, passwords, QStringLiteral("bob")), QStringLiteral("00000000"));
  EXPECT_TRUE(ReadStoredPassword(QStringLiteral("00000000"), QStringLiteral("bob")).isEmpty());
  // Text that is not hex gives an empty password rather than an error.
  EXPECT_TRUE(ReadStoredPassword(QStringLiteral("not hex"), QStringLiteral("bob")).isEmpty());
}

TEST(AccountStore, SavingWritesTheAccountAndTheDefault) {
  test::TempHome home;
  // The name is trimmed before it is stored, so "  alice " and "alice" are the same account.
  SaveAccount(QStringLiteral("  alice "), QStringLiteral("A1"));
  SaveAccount(QStringLiteral("Bob"), QStringLiteral("B1"));
  SaveAccount(QStringLiteral("alice"), QStringLiteral("A2"));  // replaces the password in place
  SaveAccount(QStringLiteral(" \t"), QStringLiteral("X"));     // no name: nothing stored
  QStringList names, passwords;
  LoadAccounts(names, passwords);
  // alice keeps first place after being saved again, so replacing a password keeps insertion
  // order.
  EXPECT_EQ(names, (QStringList{QStringLiteral("alice"), QStringLiteral("Bob")}));
  EXPECT_EQ(passwords, (QStringList{QStringLiteral("A2"), QStringLiteral("B1")}));
  const StoredAccount account = ReadDefaultAccount();
  // The default follows the last save that stored something (alice with A2); the blank-named save
  // does not move it.
  EXPECT_EQ(account.UserName, QStringLiteral("alice"));
  EXPECT_EQ(account.Password, QStringLiteral("A2"));
}

TEST(AccountStore, UserNamesDifferingInCaseOrSpacesFindTheSamePassword) {
  const QStringList names{QStringLiteral("carol"), QStringLiteral("Alice"), QStringLiteral("ALICE")};
  const QStringList passwords{QStringLiteral("C"), QStringLiteral("A1"), QStringLiteral("A2")};
  // Matching trims the query and ignores case, and the first match in list order wins: "Alice"
  // comes before "ALICE", so every spelling gives A1.
  for (const char* name : {"alice", "ALICE", " aLiCe\t"})
    EXPECT_EQ(FindAccountPassword(names, passwords, QString::fromLatin1(name)), QStringLiteral("A1")) << name;
  // A prefix does not match, and a null name finds nothing.
  EXPECT_TRUE(FindAccountPassword(names, passwords, QStringLiteral("alic")).isEmpty());
  EXPECT_TRUE(FindAccountPassword(names, passwords, QString()).isEmpty());
}

TEST(AccountStore, DeletingAnyAccountClearsTheDefault) {
  test::TempHome home;
  SaveAccount(QStringLiteral("alice"), QStringLiteral("A"));
  SaveAccount(QStringLiteral("bob"), QStringLiteral("B"));
  // bob is the default here, since he was saved last, yet deleting alice still clears it.
  DeleteAccount(QStringLiteral(" ALICE "));
  QStringList names, passwords;
  LoadAccounts(names, passwords);
  EXPECT_EQ(names, QStringList{QStringLiteral("bob")});
  EXPECT_EQ(passwords, QStringList{QStringLiteral("B")});
  const StoredAccount account = ReadDefaultAccount();
  EXPECT_TRUE(account.UserName.isEmpty());
  EXPECT_TRUE(account.Password.isEmpty());
}

TEST(AccountStore, NothingIsSavedWhenSettingsMayNotBeWritten) {
  test::TempHome home;
  SaveAccount(QStringLiteral("alice"), QStringLiteral("A"));
  const QString registry = home.file(QStringLiteral("Tollimar.reg"));
  // Making Tollimar.reg read-only is enough to block the writes inside the scope below.
  ASSERT_TRUE(QFile::setPermissions(registry, QFile::ReadOwner));
  {
    test::ObeyFilePermissions obey;
    SaveAccount(QStringLiteral("bob"), QStringLiteral("B"));
    DeleteAccount(QStringLiteral("alice"));  // removes the account, cannot clear the default
  }
  QStringList names, passwords;
  LoadAccounts(names, passwords);
  // alice is gone and bob was never added, so the delete went through while the save did not.
  EXPECT_TRUE(names.isEmpty());
  // Clearing the default needs the blocked write, so alice stays the default even though her
  // account was deleted.
  EXPECT_EQ(ReadDefaultAccount().UserName, QStringLiteral("alice"));
}

TEST(AccountStore, SavedPasswordsRoundTripUnderTheUsersKey) {
  test::TempHome home;
  // The password holds '&' and '=', and reading it back with "alice " shows the key and the lookup
  // both ignore case and trailing spaces.
  SaveAccount(QStringLiteral("Alice"), EncryptPassword(QStringLiteral("p&ss=word"), AccountKeyText(QStringLiteral("Alice"))));
  QStringList names, passwords;
  LoadAccounts(names, passwords);
  EXPECT_EQ(ReadStoredPassword(FindAccountPassword(names, passwords, QStringLiteral("alice ")), QStringLiteral("alice ")),
            QStringLiteral("p&ss=word"));
}

TEST(AccountStore, AChangedPasswordReplacesOnlyThatAccounts) {
  test::TempHome home;
  SaveAccount(QStringLiteral("Alice"), QStringLiteral("A1"));
  SaveAccount(QStringLiteral("bob"), QStringLiteral("B1"));
  UpdateStoredPassword(QStringLiteral(" ALICE"), QStringLiteral("A2"));
  // An update never adds a missing account.
  UpdateStoredPassword(QStringLiteral("carol"), QStringLiteral("C1"));  // not stored: not added
  QStringList names, passwords;
  LoadAccounts(names, passwords);
  EXPECT_EQ(names, (QStringList{QStringLiteral("Alice"), QStringLiteral("bob")}));
  EXPECT_EQ(passwords, (QStringList{QStringLiteral("A2"), QStringLiteral("B1")}));
  // alice's update leaves the default alone, because the default is bob, who was saved last.
  EXPECT_EQ(ReadDefaultAccount().Password, QStringLiteral("B1"));  // bob stays the default
  UpdateStoredPassword(QStringLiteral("Bob"), QStringLiteral("B2"));
  EXPECT_EQ(ReadDefaultAccount().Password, QStringLiteral("B2"));
}

TEST(AccountStore, AFailedSaveChangesNothing) {
  test::TempHome home;
  ASSERT_TRUE(SaveAccount(QStringLiteral("alice"), QStringLiteral("A1")));
  const QByteArray before = tollimar::test::ReadAll(home.file(QStringLiteral("Tollimar.ini")));
  // Names that could break a key=value line or open a section are refused, and the file must stay
  // byte for byte the same.
  for (const char* name : {"a=b", "line\nbreak", "cr\rname", "[section]"}) {
    EXPECT_FALSE(SaveAccount(QString::fromUtf8(name), QStringLiteral("X1"))) << name;
    EXPECT_EQ(tollimar::test::ReadAll(home.file(QStringLiteral("Tollimar.ini"))), before) << name;
  }
  // A password containing a line break is refused in the same way.
  EXPECT_FALSE(SaveAccount(QStringLiteral("bob"), QStringLiteral("bad\nvalue")));
  EXPECT_EQ(tollimar::test::ReadAll(home.file(QStringLiteral("Tollimar.ini"))), before);
  EXPECT_EQ(ReadDefaultAccount().UserName, QStringLiteral("alice"));
}

// The file holds passwords anyone who can read it can decrypt.
TEST(AccountStore, TheSettingsFileIsReadableByItsOwnerOnly) {
  test::TempHome home;
  const QString path = home.file(QStringLiteral("Tollimar.ini"));
  const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  auto permissions = [&] {
    // Only the nine owner, group and other bits are kept, so other flags QFile reports cannot fail
    // the comparison.
    return QFile::permissions(path) & (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                       QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                       QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
  };
  ASSERT_TRUE(SaveAccount(QStringLiteral("alice"), QStringLiteral("A1")));  // creates the file
  EXPECT_EQ(permissions(), ownerOnly);
  // A file an older version left readable by all is closed on the next write.
  ASSERT_TRUE(QFile::setPermissions(path, ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
  ASSERT_TRUE(SaveAccount(QStringLiteral("bob"), QStringLiteral("B1")));
  EXPECT_EQ(permissions(), ownerOnly);
  // Deleting rewrites the file and must also keep it owner-only.
  DeleteAccount(QStringLiteral("bob"));
  EXPECT_EQ(permissions(), ownerOnly);
  QStringList names, passwords;
  LoadAccounts(names, passwords);
  // The delete still took effect, leaving alice only.
  EXPECT_EQ(names, QStringList{QStringLiteral("alice")});
}

}  // namespace
}  // namespace tollimar::account
