/*
 * Tests RegistryStore, a key and value store kept in Tollimar.reg in the program folder with
 * backslash-separated key paths. Key and value names match without case, and values list in the
 * order they were written. DWORDs that don't parse read as absent, and deleting a key also takes
 * its subkeys. Opening for writing creates the file, or fails in a read-only folder.
 */
#include "support/obey_file_permissions.h"
#include "platform/registry_store.h"
#include "support/temp_home.h"

#include <QFile>
#include <gtest/gtest.h>

namespace tollimar {
namespace {

const QString kKey = QStringLiteral("SOFTWARE\\tollimar");
const QString kLog = QStringLiteral("SOFTWARE\\tollimar\\Log");

TEST(RegistryStore, LivesBesideTheProgramAndKeepsValuesInOrder) {
  test::TempHome home;
  RegistryStore store;
  EXPECT_EQ(store.path(), home.file(QStringLiteral("Tollimar.reg")));
  EXPECT_FALSE(store.KeyExists(kLog));
  ASSERT_TRUE(store.WriteString(kLog, QStringLiteral("{B}"), QStringLiteral("http://b")));
  ASSERT_TRUE(store.WriteString(kLog, QStringLiteral("{A}"), QStringLiteral("http://a")));
  ASSERT_TRUE(store.WriteDword(kKey, QStringLiteral("CheckUpdate"), 1));
  EXPECT_TRUE(store.KeyExists(QStringLiteral("software\\TOLLIMAR\\log")));
  const QList<QPair<QString, QString>> values = store.Values(kLog);
  ASSERT_EQ(values.size(), 2);
  // {B} was written before {A}, so it comes first: values are not sorted by name.
  EXPECT_EQ(values[0], qMakePair(QStringLiteral("{B}"), QStringLiteral("http://b")));
  EXPECT_EQ(values[1], qMakePair(QStringLiteral("{A}"), QStringLiteral("http://a")));
  EXPECT_EQ(store.ReadDword(kKey, QStringLiteral("checkupdate")), 1u);
  // An absent value reads as nullopt, not as an empty string.
  EXPECT_EQ(store.ReadString(kKey, QStringLiteral("HelpURL")), std::nullopt);
}

TEST(RegistryStore, DwordThatIsNotANumberReadsAsAbsent) {
  test::TempHome home;
  RegistryStore store;
  ASSERT_TRUE(store.WriteString(kKey, QStringLiteral("CheckUpdate"), QStringLiteral("yes")));
  EXPECT_EQ(store.ReadDword(kKey, QStringLiteral("CheckUpdate")), std::nullopt);
}

TEST(RegistryStore, DeletingAKeyTakesItsSubkeysButNotItsNeighbours) {
  test::TempHome home;
  RegistryStore store;
  ASSERT_TRUE(store.WriteString(kKey, QStringLiteral("HomePage"), QStringLiteral("h")));
  ASSERT_TRUE(store.WriteString(kLog, QStringLiteral("{A}"), QStringLiteral("a")));
  ASSERT_TRUE(store.WriteString(kLog + QStringLiteral("\\Deeper"), QStringLiteral("x"), QStringLiteral("y")));
  // LogBook shares Log's prefix without lying under it, so it must survive the delete.
  ASSERT_TRUE(store.WriteString(kLog + QStringLiteral("Book"), QStringLiteral("x"), QStringLiteral("y")));
  ASSERT_TRUE(store.DeleteKey(kLog));
  EXPECT_FALSE(store.KeyExists(kLog));
  EXPECT_FALSE(store.KeyExists(kLog + QStringLiteral("\\Deeper")));
  EXPECT_TRUE(store.KeyExists(kLog + QStringLiteral("Book")));
  EXPECT_EQ(store.ReadString(kKey, QStringLiteral("HomePage")), QStringLiteral("h"));
}

TEST(RegistryStore, OpeningForWritingCreatesTheFileAndFailsInAReadOnlyFolder) {
  test::TempHome home;
  RegistryStore store;
  EXPECT_TRUE(store.CanOpenForWriting());
  EXPECT_TRUE(QFile::exists(store.path()));
  // CanOpenForWriting leaves the file behind, so it is removed before the read-only case.
  ASSERT_TRUE(QFile::remove(store.path()));

  ASSERT_TRUE(QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::ExeOwner));
  {
    test::ObeyFilePermissions obey;
    EXPECT_FALSE(store.CanOpenForWriting());
    EXPECT_FALSE(store.WriteDword(kKey, QStringLiteral("CheckUpdate"), 1));
  }
  ASSERT_TRUE(QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  // The failed attempts left no file behind.
  EXPECT_FALSE(QFile::exists(store.path()));
}

}  // namespace
}  // namespace tollimar
