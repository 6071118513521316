/*
 * Checks that new GUID text is braced uppercase hex in 8-4-4-4-12 groups and changes on each call,
 * and that the videos folder is read from the XDG user-dirs file with $HOME expanded.
 */
#include "platform/guid_text.h"
#include "platform/special_folders.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tollimar {
namespace {

TEST(GuidText, HasTheUsualFormAndIsFreshEachTime) {
  const QRegularExpression form(QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
  const QString first = NewGuidText();
  EXPECT_TRUE(form.match(first).hasMatch()) << first.toStdString();
  // 32 hex digits, 4 dashes and 2 braces make 38 characters.
  EXPECT_EQ(first.size(), 38);
  EXPECT_NE(NewGuidText(), first);
}

TEST(SpecialFolders, VideosFolderIsTheUsersXdgVideosFolder) {
  QTemporaryDir config;
  test::WriteAll(config.filePath(QStringLiteral("user-dirs.dirs")), "XDG_VIDEOS_DIR=\"$HOME/Filme\"\n");
  const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
  // The old XDG_CONFIG_HOME is put back right after the call, so later tests see the caller's
  // environment.
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  const QString folder = CommonVideosFolder();
  qputenv("XDG_CONFIG_HOME", previous);
  EXPECT_EQ(folder, QDir::homePath() + QStringLiteral("/Filme/"));
}

}  // namespace
}  // namespace tollimar
