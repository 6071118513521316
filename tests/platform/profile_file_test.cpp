/*
 * Tests ProfileFile, which reads and edits INI-style files on disk. Lookups ignore case and the
 * spacing around names and values. Writes change or add one line and leave every other byte,
 * including comments, blank lines and mixed line endings, as it was. The tests also cover missing,
 * binary, oversized, unreadable and read-only files, refused names and values, and deletes of
 * keys, sections and section trees, each test working in its own temporary folder.
 */
#include "platform/profile_file.h"
#include "support/file_bytes.h"
#include "support/obey_file_permissions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tollimar {
namespace {

using test::ReadAll;
using test::WriteAll;

// Written by hand: a comment before any section, blank lines, CRLF and LF
// endings mixed, mixed-case names, spaces and tabs around "=".
const QByteArray kHandWritten =
    "; settings of a test machine\r\n"
    "\r\n"
    "[DefaultPath]\r\n"
    "  Download = /home/me/Videos/  \r\n"
    "; capture goes to the big disk\r\n"
    "capture\t=\t/mnt/big/Capture/\r\n"
    "\r\n"
    "[popbox]\n"
    "ShowFlag=0\n"
    "Category =  7\n"
    "\n"
    "[Options]\r\n"
    "field_privacy=private\r\n";

class ProfileFileTest : public ::testing::Test {
 protected:
  QString Path(const QString& name = QStringLiteral("Tollimar.ini")) const { return dir_.filePath(name); }
  QTemporaryDir dir_;
};

TEST_F(ProfileFileTest, ReadsHandWrittenFileWithoutRegardToCaseOrSpacing) {
  WriteAll(Path(), kHandWritten);
  const ProfileFile ini(Path());
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  };
  // A comment line is never a key, even when asked for by its exact text; a missing key or section
  // yields the given default.
  const Case cases[] = {
      {"DefaultPath", "Download", "/home/me/Videos/"},
      {"defaultpath", "DOWNLOAD", "/home/me/Videos/"},
      {"DefaultPath", "Capture", "/mnt/big/Capture/"},
      {"PopBox", "ShowFlag", "0"},
      {"PopBox", "Category", "7"},
      {"OPTIONS", "field_privacy", "private"},
      {"DefaultPath", "SnapShot", "(default)"},
      {"Missing", "Download", "(default)"},
      {"DefaultPath", "; capture goes to the big disk", "(default)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ini.ReadString(QLatin1String(c.section), QLatin1String(c.key), QStringLiteral("(default)")),
              QLatin1String(c.expected))
        << c.section << "/" << c.key;
  EXPECT_EQ(ini.ReadInt(QStringLiteral("PopBox"), QStringLiteral("Category"), 4), 7);
  // Section names come back spelled as in the file and in file order.
  EXPECT_EQ(ini.Sections(), QStringList({"DefaultPath", "popbox", "Options"}));
}

TEST_F(ProfileFileTest, WritesChangeOneLineAndKeepEveryOtherByteForByte) {
  struct Case {
    const char* section;
    const char* key;
    const char* value;
    QByteArray expected;
  };
  QByteArray replaced = kHandWritten;
  // A replaced value loses its trailing padding, while the leading spaces, the key's spelling and
  // the CRLF ending stay.
  replaced.replace("  Download = /home/me/Videos/  \r\n", "  Download = /srv/video/\r\n");
  QByteArray inserted = kHandWritten;
  // A new key goes right after the section's last entry, ahead of the blank line, and takes the
  // CRLF ending.
  inserted.replace("capture\t=\t/mnt/big/Capture/\r\n", "capture\t=\t/mnt/big/Capture/\r\nSnapShot=/tmp/shots/\r\n");
  QByteArray lastLine = kHandWritten;
  lastLine.replace("field_privacy=private", "field_privacy=public");
  // A missing section is appended after one blank line, with CRLF endings like the rest of this
  // file.
  const Case cases[] = {
      {"defaultPATH", "download", "/srv/video/", replaced},
      {"DefaultPath", "SnapShot", "/tmp/shots/", inserted},
      {"Options", "Field_Privacy", "public", lastLine},
      {"UserAccounts", "Count", "2", kHandWritten + "\r\n[UserAccounts]\r\nCount=2\r\n"},
  };
  for (const Case& c : cases) {
    WriteAll(Path(), kHandWritten);
    ProfileFile ini(Path());
    ASSERT_TRUE(ini.WriteString(QLatin1String(c.section), QLatin1String(c.key), QLatin1String(c.value)));
    EXPECT_EQ(ReadAll(Path()), c.expected) << c.section << "/" << c.key;
    // The same object reads the new value back, so a write also updates what it reads.
    EXPECT_EQ(ini.ReadString(QLatin1String(c.section), QLatin1String(c.key), {}), QLatin1String(c.value));
  }
}

TEST_F(ProfileFileTest, FirstMatchOfSectionAndKeyWins) {
  // [A] and [a] name the same section and only the first is used, so 'only' in the second one is
  // not found.
  WriteAll(Path(), "[A]\nk=1\nK=2\n[a]\nk=3\nonly=4\n");
  ProfileFile ini(Path());
  EXPECT_EQ(ini.ReadString(QStringLiteral("a"), QStringLiteral("k"), {}), QStringLiteral("1"));
  EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("only"), QStringLiteral("none")), QStringLiteral("none"));
  // The write goes to the first key matching K, which is k=1, and leaves K=2 and the later section
  // alone.
  ASSERT_TRUE(ini.WriteString(QStringLiteral("a"), QStringLiteral("K"), QStringLiteral("9")));
  EXPECT_EQ(ReadAll(Path()), QByteArray("[A]\nk=9\nK=2\n[a]\nk=3\nonly=4\n"));
  // The two spellings of one key in the first section count as a single entry.
  EXPECT_EQ(ini.Entries(QStringLiteral("A")).size(), 1);
}

TEST_F(ProfileFileTest, MissingFileReadsDefaultsAndTheFirstWriteCreatesIt) {
  ProfileFile ini(Path());
  EXPECT_EQ(ini.ReadInt(QStringLiteral("PopBox"), QStringLiteral("ShowFlag"), 1), 1);
  // Deleting from a missing file succeeds without creating it; the first write then creates it
  // with LF endings.
  EXPECT_TRUE(ini.DeleteSection(QStringLiteral("PopBox")));
  EXPECT_FALSE(QFile::exists(Path()));
  ASSERT_TRUE(ini.WriteInt(QStringLiteral("PopBox"), QStringLiteral("ShowFlag"), 0));
  EXPECT_EQ(ReadAll(Path()), QByteArray("[PopBox]\nShowFlag=0\n"));

  ProfileFile inMissingFolder(dir_.filePath(QStringLiteral("no/such/folder/Tollimar.ini")));
  // A write does not create missing parent folders and reports failure instead.
  EXPECT_FALSE(inMissingFolder.WriteInt(QStringLiteral("PopBox"), QStringLiteral("ShowFlag"), 0));
}

TEST_F(ProfileFileTest, ReadIntTakesTheLeadingNumber) {
  struct Case {
    const char* value;
    int expected;
  };
  // Leading spaces are skipped, parsing stops at the first non-digit, text without digits reads as
  // 0 rather than the default, and overflow clamps to the int range, so 99999999999 gives
  // 2147483647.
  const Case cases[] = {{"12", 12}, {" 12abc", 12}, {"abc", 0}, {"", 0}, {"-3", -3}, {"+5", 5},
                        {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1}};
  for (const Case& c : cases) {
    WriteAll(Path(), QByteArray("[S]\nk=") + c.value + "\n");
    EXPECT_EQ(ProfileFile(Path()).ReadInt(QStringLiteral("S"), QStringLiteral("k"), 4), c.expected) << c.value;
  }
}

TEST_F(ProfileFileTest, BadFilesReadWithoutHarmAndWritesKeepEveryLine) {
  const char raw[] = "\x00\xff\xfe[S]\x00\nk=\x01\x02\n\xc3\x28garbage\n";
  QByteArray binary(raw, sizeof raw - 1);
  binary += QByteArray(300, '\0');
  struct Case {
    const char* name;
    QByteArray bytes;
    QByteArray expected;  // after writing S/new=1
  };
  const QByteArray longLine = "[S]\nlong=" + QByteArray(2 * 1024 * 1024, 'x') + "\nk=v\n";
  // When the file ends without a line break, the writer adds one before its own line; where no
  // usable [S] header exists, the new section follows a blank line.
  const Case cases[] = {
      {"not text", binary, binary + "\n\n[S]\nnew=1\n"},
      {"overlong line", longLine, longLine + "new=1\n"},
      {"no trailing line break", "[S]\nk=v", "[S]\nk=v\nnew=1\n"},
      {"only a comment without line break", "; note", "; note\n\n[S]\nnew=1\n"},
  };
  for (const Case& c : cases) {
    WriteAll(Path(), c.bytes);
    ProfileFile ini(Path());
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("missing"), QStringLiteral("d")), QStringLiteral("d"));
    ASSERT_TRUE(ini.WriteString(QStringLiteral("S"), QStringLiteral("new"), QStringLiteral("1"))) << c.name;
    EXPECT_EQ(ReadAll(Path()), c.expected) << c.name;
  }
  WriteAll(Path(), longLine);
  // The 2 MiB value reads back at full length.
  EXPECT_EQ(ProfileFile(Path()).ReadString(QStringLiteral("S"), QStringLiteral("long"), {}).size(), 2 * 1024 * 1024);
}

TEST_F(ProfileFileTest, UnusableFilesAreNeverRewritten) {
  // A folder where the file should be cannot be read.
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("Tollimar.ini")));
  // The write fails, and a later read quietly falls back to the default.
  EXPECT_FALSE(ProfileFile(Path()).WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")));
  EXPECT_EQ(ProfileFile(Path()).ReadString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));

  // A file that is too large to be a profile stays as it was.
  const QString big = Path(QStringLiteral("big.ini"));
  WriteAll(big, "[S]\nk=v\n");
  // One byte over MaxProfileBytes makes the file too large to use.
  ASSERT_TRUE(QFile::resize(big, ProfileFile::MaxProfileBytes + 1));
  EXPECT_FALSE(ProfileFile(big).WriteString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("w")));
  EXPECT_EQ(QFileInfo(big).size(), ProfileFile::MaxProfileBytes + 1);
  EXPECT_TRUE(ReadAll(big).startsWith("[S]\nk=v\n"));
}

TEST_F(ProfileFileTest, NamesAndValuesThatWouldBreakLinesAreRefused) {
  WriteAll(Path(), "[S]\nk=v\n");
  ProfileFile ini(Path());
  struct Case {
    QString section, key, value;
  };
  // Each case would let a name or value end a line, start a header or comment, or be empty or
  // blank; all are refused and the file stays unchanged.
  const Case cases[] = {
      {"S", "k", "a\nb=c"},   {"S", "k", "a\r[T]"},  {"S", "a=b", "v"},
      {"S]x", "k", "v"},      {"S", "[k", "v"},      {"S", " ;k", "v"},
      {"S", "  ", "v"},       {"", "k", "v"},
  };
  for (const Case& c : cases) EXPECT_FALSE(ini.WriteString(c.section, c.key, c.value)) << c.section.toStdString() << "/" << c.key.toStdString();
  EXPECT_EQ(ReadAll(Path()), QByteArray("[S]\nk=v\n"));
}

TEST_F(ProfileFileTest, DeletesRemoveWholeLinesOnly) {
  WriteAll(Path(), "[Keep]\na=1\n[Reg\\Key]\nx=1\n; c\ny=2\n[Reg\\Key\\Log]\nz=3\n[Reg\\KeyOther]\nw=4\n");
  ProfileFile ini(Path());
  // Section names match without case, and deleting a key removes only its own line, keeping the
  // comment beside it.
  ASSERT_TRUE(ini.DeleteKey(QStringLiteral("reg\\key"), QStringLiteral("X")));
  EXPECT_EQ(ReadAll(Path()), QByteArray("[Keep]\na=1\n[Reg\\Key]\n; c\ny=2\n[Reg\\Key\\Log]\nz=3\n[Reg\\KeyOther]\nw=4\n"));
  // The tree takes the section and its Log child but not Reg\KeyOther, whose name merely starts
  // with the same text.
  ASSERT_TRUE(ini.DeleteSectionTree(QStringLiteral("REG\\KEY"), QLatin1Char('\\')));
  EXPECT_EQ(ReadAll(Path()), QByteArray("[Keep]\na=1\n[Reg\\KeyOther]\nw=4\n"));
}

TEST_F(ProfileFileTest, ReadOnlyFileFailsToWriteAndStaysAsItWas) {
  WriteAll(Path(), kHandWritten);
  ASSERT_TRUE(QFile::setPermissions(Path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
  ASSERT_TRUE(QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::ExeOwner));
  {
    test::ObeyFilePermissions obey;
    ProfileFile ini(Path());
    EXPECT_FALSE(ini.WriteString(QStringLiteral("Options"), QStringLiteral("field_privacy"), QStringLiteral("public")));
    // After the failed write, reads still return the file's value.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Options"), QStringLiteral("field_privacy"), {}), QStringLiteral("private"));
  }
  // Write access comes back so the temporary folder can be removed.
  ASSERT_TRUE(QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  EXPECT_EQ(ReadAll(Path()), kHandWritten);
}

}  // namespace
}  // namespace tollimar
