#include "file_tree.h"
#include "support/cli_process.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace tollimar::cleaning {
namespace {

using tollimar::test::CliRun;
using test::FileTree;
using tollimar::test::RunCli;

QString Q(const std::string& text) { return QString::fromStdString(text); }

void ThreeCopies(FileTree& tree) {
  tree.Write("a/clip.avi", "same");
  tree.Write("b/clip.avi", "same");
  tree.Write("b/c/clip.avi", "same");
  tree.Write("b/c/other.avi", "different");
  tree.SetModified("a/clip.avi", 3000);
  tree.SetModified("b/clip.avi", 2000);
  tree.SetModified("b/c/clip.avi", 1000);
}

TEST(DupesCommand, PrintsOneJsonObjectPerGroup) {
  FileTree tree;
  ThreeCopies(tree);
  const CliRun run = RunCli({"--json", "dupes", Q(tree.Path("a")), Q(tree.Path("b")),
                             "--by", "content"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QList<QJsonObject> groups = run.json;
  ASSERT_EQ(groups.size(), 1) << run.out.toStdString();
  EXPECT_EQ(groups[0]["Group"].toInt(), 1);
  EXPECT_EQ(groups[0]["Key"].toString(), Q(tree.Path("a/clip.avi")));
  EXPECT_EQ(groups[0]["Count"].toInt(), 3);
  const QJsonArray files = groups[0]["Files"].toArray();
  ASSERT_EQ(files.size(), 3);
  EXPECT_EQ(files[0]["Path"].toString(), Q(tree.Path("a/clip.avi")));
  EXPECT_EQ(files[2]["Path"].toString(), Q(tree.Path("b/c/clip.avi")));
  EXPECT_EQ(files[0]["Size"].toInt(), 4);
  EXPECT_TRUE(files[0]["Modified"].toString().startsWith("1970-01-01T"));
  EXPECT_FALSE(files[0]["Created"].toString().isEmpty());
}

TEST(DupesCommand, DeleteKeepsTheFirstFileOfEachGroup) {
  FileTree tree;
  ThreeCopies(tree);
  const QString report = Q(tree.Path("report.html"));
  const CliRun run = RunCli({"--json", "dupes", Q(tree.Path("a")), Q(tree.Path("b")), "--sort",
                             "modified", "--ascending", "--report", report, "--delete", "direct",
                             "--yes"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(FileTree::Exists(tree.Path("b/c/clip.avi")));  // oldest first when ascending
  EXPECT_FALSE(FileTree::Exists(tree.Path("a/clip.avi")));
  EXPECT_FALSE(FileTree::Exists(tree.Path("b/clip.avi")));
  EXPECT_TRUE(FileTree::Exists(tree.Path("b/c/other.avi")));
  EXPECT_NE(FileTree::Read(report.toStdString()).find("1 + 2"), std::string::npos);
  int deleted = 0;
  for (const QJsonObject& line : run.json)
    if (line["Status"].toString() == "Succeeded") ++deleted;
  EXPECT_EQ(deleted, 2);
}

TEST(DupesCommand, BadCommandLinesAreUsageErrors) {
  FileTree tree;
  ThreeCopies(tree);
  const QString folder = Q(tree.Path("a"));
  const QStringList cases[] = {
      {"dupes", folder, "--delete", "direct"},
      {"dupes", folder, "--delete", "burn", "--yes"},
      {"dupes", folder, "--class", "movies"},
      {"dupes", folder, "--by", "colour"},
      {"dupes", folder, "--min-kb", "0"},
      {"dupes", folder, "--sort", "name"},
      {"dupes", Q(tree.Path("missing"))},
      {"dupes"},
      {"shred"},
  };
  for (const QStringList& args : cases) {
    const CliRun run = RunCli(args);
    EXPECT_EQ(run.exitCode, 2) << args.join(' ').toStdString();
  }
  EXPECT_TRUE(FileTree::Exists(tree.Path("a/clip.avi")));
}

TEST(ShredCommand, AFailingFileDoesNotStopTheOthers) {
  FileTree tree;
  const QString a = Q(tree.Write("a.txt", "secret a"));
  const QString b = Q(tree.Write("b.txt", "secret b"));
  const QString missing = Q(tree.Path("missing.txt"));
  const CliRun json = RunCli({"--json", "shred", a, missing, b});
  EXPECT_EQ(json.exitCode, 1);
  const QList<QJsonObject> lines = json.json;
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], (QJsonObject{{"Path", a}, {"ok", true}}));
  EXPECT_EQ(lines[1], (QJsonObject{{"Path", missing}, {"ok", false}}));
  EXPECT_EQ(lines[2], (QJsonObject{{"Path", b}, {"ok", true}}));
  EXPECT_FALSE(FileTree::Exists(a.toStdString()));
  EXPECT_FALSE(FileTree::Exists(b.toStdString()));

  const CliRun text = RunCli({"shred", missing});
  EXPECT_EQ(text.exitCode, 1);
  EXPECT_TRUE(text.err.contains(missing + "is error"));
}

}  // namespace
}  // namespace tollimar::cleaning
