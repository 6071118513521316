/*
 * Tests the settings layer against a temporary home: defaults when no file exists, round trips of
 * each value, how INI text is matched, the effect of a read-only program folder, registry defaults
 * and the address history. Each test creates its own test::TempHome before any settings call, so
 * SettingsFilePath and the registry store point into a fresh folder. The ReadOnlyProgramFolder
 * tests write any starting file first, then drop the folder's write permission, then create
 * test::ObeyFilePermissions, and only then call the settings functions.
 */
#include "tasks/settings.h"

#include "support/file_bytes.h"
#include "support/obey_file_permissions.h"
#include "platform/registry_store.h"
#include "platform/special_folders.h"
#include "support/temp_home.h"

#include <QFile>
#include <QRegularExpression>
#include "support/test_printers.h"

#include <gtest/gtest.h>

#include <functional>

namespace tollimar {
namespace {

using test::ReadAll;
using test::WriteAll;

// Nothing is written beforehand, so every read here must fall back to its built-in default.
TEST(Settings, EveryValueHasItsDefaultWithoutFiles) {
  test::TempHome home;
  EXPECT_EQ(SettingsFilePath(), home.file(QStringLiteral("Tollimar.ini")));
  EXPECT_EQ(ReadDefaultDownloadFolder(), CommonVideosFolder());
  EXPECT_EQ(ReadDefaultCaptureFolder(), home.file(QStringLiteral("Capture/")));
  EXPECT_EQ(ReadDefaultSnapshotFolder(), home.file(QStringLiteral("SnapShot/")));
  // With nothing stored, the argument given is returned in place of the home-based default.
  EXPECT_EQ(ReadDefaultCaptureFolder(QStringLiteral("/x/")), QStringLiteral("/x/"));
  EXPECT_EQ(ReadPopBoxCategory(), 4);
  EXPECT_EQ(ReadPopBoxShowFlag(), 1);
  EXPECT_TRUE(ReadAutoSaveUserAccount());
  RYoutubeUploadParameter options;
  ReadUploadOptions(options);
  EXPECT_EQ(options.Privacy, QStringLiteral("public"));
  EXPECT_EQ(options.AllowComments, QStringLiteral("Yes"));
  EXPECT_EQ(options.AllowCommentRatings, QStringLiteral("Yes"));
  EXPECT_EQ(options.AllowResponses, QStringLiteral("Kinda"));
  EXPECT_EQ(options.AllowEmbedding, QStringLiteral("Yes"));
  EXPECT_EQ(options.AllowRatings, QStringLiteral("Yes"));
  EXPECT_EQ(options.AllowSyndication, QStringLiteral("Yes"));
  EXPECT_TRUE(ReadAddressHistory().isEmpty());
  // Reading defaults must not create the settings file.
  EXPECT_FALSE(QFile::exists(SettingsFilePath()));
}

TEST(Settings, WrittenValuesAreReadBack) {
  test::TempHome home;
  ASSERT_TRUE(WriteDefaultDownloadFolder(QStringLiteral("/srv/video/")));
  ASSERT_TRUE(WriteDefaultCaptureFolder(QStringLiteral("/srv/capture/")));
  ASSERT_TRUE(WriteDefaultSnapshotFolder(QStringLiteral("/srv/shots/")));
  ASSERT_TRUE(WritePopBoxCategory(7));
  ASSERT_TRUE(WritePopBoxShowFlag(0));
  RYoutubeUploadParameter written;
  // The record starts from the defaults, so the untouched fields (such as AllowComments) must read
  // back as "Yes".
  SetDefaultUploadParameter(written);
  written.Privacy = QStringLiteral("private");
  written.AllowResponses = QStringLiteral("No");
  ASSERT_TRUE(WriteUploadOptions(written));
  ASSERT_TRUE(WriteAutoSaveUserAccount(false));

  EXPECT_EQ(ReadDefaultDownloadFolder(), QStringLiteral("/srv/video/"));
  EXPECT_EQ(ReadDefaultCaptureFolder(), QStringLiteral("/srv/capture/"));
  EXPECT_EQ(ReadDefaultSnapshotFolder(), QStringLiteral("/srv/shots/"));
  EXPECT_EQ(ReadPopBoxCategory(), 7);
  EXPECT_EQ(ReadPopBoxShowFlag(), 0);
  RYoutubeUploadParameter read;
  ReadUploadOptions(read);
  EXPECT_EQ(read.Privacy, QStringLiteral("private"));
  EXPECT_EQ(read.AllowResponses, QStringLiteral("No"));
  EXPECT_EQ(read.AllowComments, QStringLiteral("Yes"));
  EXPECT_FALSE(ReadAutoSaveUserAccount());
  // Checks the exact INI text: the [PopBox] section holds Category then ShowFlag, one per line.
  EXPECT_TRUE(ReadAll(SettingsFilePath()).contains("[PopBox]\nCategory=7\nShowFlag=0\n"));
}

TEST(Settings, ValuesAreComparedAsTheProgramReadsThem) {
  test::TempHome home;
  struct Case {
    QByteArray options;
    bool autoSave;
  };
  // Values are compared case-sensitively ("yes" gives false), while spaces around the key and the
  // value are ignored ("AutoSaveUserAccount = Yes " gives true).
  const Case cases[] = {{"AutoSaveUserAccount=Yes", true},
                        {"AutoSaveUserAccount=yes", false},
                        {"AutoSaveUserAccount=No", false},
                        {"AutoSaveUserAccount = Yes ", true}};
  for (const Case& c : cases) {
    // Each case overwrites the whole file, so only one line is present at a time.
    WriteAll(SettingsFilePath(), "[Options]\n" + c.options + "\n");
    EXPECT_EQ(ReadAutoSaveUserAccount(), c.autoSave) << c.options.constData();
  }
  // Section and key names, unlike values, match regardless of letter case.
  WriteAll(SettingsFilePath(), "[POPBOX]\nshowflag=3\n");
  EXPECT_EQ(ReadPopBoxShowFlag(), 3);
}

// Every write that asks the write test, with a check that it did not land.
struct GuardedWrite {
  const char* name;
  std::function<bool()> write;
  std::function<bool()> landed;
};

// Covers the folder and pop-up writes only; the upload-option and auto-save writes are tested
// separately because they follow the file system instead of the write test.
std::vector<GuardedWrite> GuardedWrites() {
  return {
      {"download folder", [] { return WriteDefaultDownloadFolder(QStringLiteral("/new/")); },
       [] { return ReadDefaultDownloadFolder() == QLatin1String("/new/"); }},
      {"capture folder", [] { return WriteDefaultCaptureFolder(QStringLiteral("/new/")); },
       [] { return ReadDefaultCaptureFolder() == QLatin1String("/new/"); }},
      {"snapshot folder", [] { return WriteDefaultSnapshotFolder(QStringLiteral("/new/")); },
       [] { return ReadDefaultSnapshotFolder() == QLatin1String("/new/"); }},
      {"pop-up category", [] { return WritePopBoxCategory(9); }, [] { return ReadPopBoxCategory() == 9; }},
      {"pop-up flag", [] { return WritePopBoxShowFlag(0); }, [] { return ReadPopBoxShowFlag() == 0; }},
  };
}

class ReadOnlyProgramFolder : public ::testing::Test {
 protected:
  void MakeReadOnly() {
    // The owner keeps read and execute but loses write, so no new file can be created in the
    // folder.
    ASSERT_TRUE(QFile::setPermissions(home_.path(), QFile::ReadOwner | QFile::ExeOwner));
  }
  void TearDown() override {
    // Write permission is restored so the temporary home can be removed afterwards.
    QFile::setPermissions(home_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  test::TempHome home_;
};

TEST_F(ReadOnlyProgramFolder, GuardedWritesDoNothingWhileOptionsWritesFollowTheFileSystem) {
  // The settings file itself stays writable: only the write test stops the
  // guarded writes.
  const QByteArray original = "[Options]\nfield_privacy=public\n";
  WriteAll(SettingsFilePath(), original);
  MakeReadOnly();
  test::ObeyFilePermissions obey;
  // The write test must already report the folder as unwritable, or the loop below would not prove
  // anything.
  ASSERT_FALSE(CanWriteSettings());
  for (const GuardedWrite& w : GuardedWrites()) {
    EXPECT_FALSE(w.write()) << w.name;
    EXPECT_FALSE(w.landed()) << w.name;
  }
  // The file must be byte-for-byte unchanged, and the guarded writes must not have fallen back to
  // the registry file either.
  EXPECT_EQ(ReadAll(SettingsFilePath()), original);
  EXPECT_FALSE(QFile::exists(home_.file(QStringLiteral("Tollimar.reg"))));

  // These writes succeed because they only need the existing settings file, which stays writable.
  EXPECT_TRUE(WriteUploadOption(QStringLiteral("field_privacy"), QStringLiteral("private")));
  EXPECT_TRUE(WriteAutoSaveUserAccount(false));
  EXPECT_EQ(ReadUploadOption(QStringLiteral("field_privacy")), QStringLiteral("private"));
  EXPECT_FALSE(ReadAutoSaveUserAccount());
}

TEST_F(ReadOnlyProgramFolder, OptionsWritesFailWhenTheFileCannotBeCreated) {
  MakeReadOnly();
  test::ObeyFilePermissions obey;
  // No settings file exists and the folder cannot hold a new one, so the write fails and the read
  // falls back to the default "Yes".
  EXPECT_FALSE(WriteUploadOption(QStringLiteral("allow_comments"), QStringLiteral("No")));
  EXPECT_EQ(ReadUploadOption(QStringLiteral("allow_comments")), QStringLiteral("Yes"));
  EXPECT_FALSE(QFile::exists(SettingsFilePath()));
}

TEST_F(ReadOnlyProgramFolder, RegistryDefaultsAreLeftAloneAndTheHistoryIsNotStored) {
  MakeReadOnly();
  test::ObeyFilePermissions obey;
  // Must neither fail the test nor create Tollimar.reg in the read-only folder.
  EnsureRegistryDefaults();
  // The address is not stored, and the call reports this by returning false.
  EXPECT_FALSE(RememberAddress(QStringLiteral("http://www.youtube.com/watch?v=a")));
  EXPECT_TRUE(ReadAddressHistory().isEmpty());
  EXPECT_FALSE(QFile::exists(home_.file(QStringLiteral("Tollimar.reg"))));
}

TEST(RegistryDefaults, MissingValuesAreWrittenAndPresentOnesKept) {
  test::TempHome home;
  RegistryStore store;
  const QString key = QLatin1String(SettingsRegistryKey);
  // Pre-existing values: HomePage and CheckUpdate=0 must survive EnsureRegistryDefaults.
  ASSERT_TRUE(store.WriteString(key, QStringLiteral("HomePage"), QStringLiteral("http://mine.example/")));
  ASSERT_TRUE(store.WriteDword(key, QStringLiteral("CheckUpdate"), 0));
  EnsureRegistryDefaults();
  EXPECT_EQ(store.ReadString(key, QStringLiteral("HelpURL")), QLatin1String(DefaultHelpUrl));
  EXPECT_EQ(store.ReadString(key, QStringLiteral("HomePage")), QStringLiteral("http://mine.example/"));
  EXPECT_EQ(store.ReadDword(key, QStringLiteral("CheckUpdate")), 0u);
  // A second call adds nothing: the key holds exactly HomePage, CheckUpdate and the added HelpURL.
  EnsureRegistryDefaults();
  EXPECT_EQ(store.Values(key).size(), 3);

  // A new home is a fresh store with no values, so the default CheckUpdate of 1 is written there.
  test::TempHome fresh;
  EnsureRegistryDefaults();
  EXPECT_EQ(RegistryStore().ReadDword(key, QStringLiteral("CheckUpdate")), 1u);
}

TEST(AddressHistory, KeepsEachExactAddressOnceInOrder) {
  test::TempHome home;
  const QString a = QStringLiteral("http://www.youtube.com/watch?v=AbC");
  const QString lower = QStringLiteral("http://www.youtube.com/watch?v=abc");
  const QString b = QStringLiteral("http://video.google.com/videoplay?docid=1");
  // Spaces around a typed address are not part of it: it is kept once.
  const QString spaced = QStringLiteral("  ") + b + QStringLiteral(" \t");
  // Input a, b, a, lower, b, spaced, spaced, " "+a leaves a, b, lower: repeats are dropped,
  // surrounding spaces are trimmed, letter case matters, and first-seen order is kept.
  for (const QString& address : {a, b, a, lower, b, spaced, spaced, QStringLiteral(" ") + a})
    EXPECT_TRUE(RememberAddress(address));
  EXPECT_EQ(ReadAddressHistory(), QStringList({a, b, lower}));
  EXPECT_TRUE(AddressHistoryContains(lower));
  // An address differing from a stored one only in letter case is not found.
  EXPECT_FALSE(AddressHistoryContains(QStringLiteral("http://www.youtube.com/watch?v=ABC")));

  // Each stored value is named by a braced 36-character string of uppercase hex digits and dashes;
  // the address is not used as the name.
  const QRegularExpression guid(QStringLiteral("^\\{[0-9A-F-]{36}\\}$"));
  for (const auto& value : RegistryStore().Values(QLatin1String(AddressHistoryKey)))
    EXPECT_TRUE(guid.match(value.first).hasMatch()) << value.first.toStdString();
}

TEST(AddressHistory, ClearEmptiesItAndTheNextAddRecreatesIt) {
  test::TempHome home;
  RegistryStore store;
  const QString key = QLatin1String(SettingsRegistryKey);
  ASSERT_TRUE(store.WriteString(key, QStringLiteral("HomePage"), QStringLiteral("h")));
  ASSERT_TRUE(RememberAddress(QStringLiteral("http://a")));
  // Clearing removes the history key itself, while other values under the settings key stay.
  ASSERT_TRUE(ClearAddressHistory());
  EXPECT_TRUE(ReadAddressHistory().isEmpty());
  EXPECT_FALSE(store.KeyExists(QLatin1String(AddressHistoryKey)));
  EXPECT_EQ(store.ReadString(key, QStringLiteral("HomePage")), QStringLiteral("h"));
  // Clearing a history that is already gone still succeeds.
  EXPECT_TRUE(ClearAddressHistory());
  ASSERT_TRUE(RememberAddress(QStringLiteral("http://a")));
  EXPECT_EQ(ReadAddressHistory(), QStringList({"http://a"}));
}

}  // namespace
}  // namespace tollimar
