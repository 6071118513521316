/*
 * Runs the tollimar-cli program as a child process on temporary file trees and checks its exit
 * code, its stdout and stderr, the JSON lines parsed from --json output, the HTML report and the
 * files left on disk. The dupes tests cover grouping, keeping the first file of each group when
 * deleting, usage errors that exit with 2, and many ways the only copy of a file might be reached
 * twice. The shred tests check that a failing path gives exit code 1 without stopping the others.
 * RunCliThroughShell passes raw bytes through /bin/sh, so the tests can show that names which are
 * not UTF-8 and control characters are escaped on output.
 */
#include "file_tree.h"
#include "support/cli_process.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

#include <unistd.h>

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
  // --json prints one JSON object per line, which RunCli parses into run.json.
  const CliRun run = RunCli({"--json", "dupes", Q(tree.Path("a")), Q(tree.Path("b")),
                             "--by", "content"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QList<QJsonObject> groups = run.json;
  ASSERT_EQ(groups.size(), 1) << run.out.toStdString();
  EXPECT_EQ(groups[0]["Group"].toInt(), 1);
  // The group's key and its first file both come from the first root given.
  EXPECT_EQ(groups[0]["Key"].toString(), Q(tree.Path("a/clip.avi")));
  EXPECT_EQ(groups[0]["Count"].toInt(), 3);
  const QJsonArray files = groups[0]["Files"].toArray();
  ASSERT_EQ(files.size(), 3);
  EXPECT_EQ(files[0]["Path"].toString(), Q(tree.Path("a/clip.avi")));
  EXPECT_EQ(files[2]["Path"].toString(), Q(tree.Path("b/c/clip.avi")));
  // The size is 4, the length of "same".
  EXPECT_EQ(files[0]["Size"].toInt(), 4);
  EXPECT_TRUE(files[0]["Modified"].toString().startsWith("1970-01-01T"));
  EXPECT_FALSE(files[0]["Created"].toString().isEmpty());
}

TEST(DupesCommand, DeleteKeepsTheFirstFileOfEachGroup) {
  FileTree tree;
  ThreeCopies(tree);
  const QString report = Q(tree.Path("report.html"));
  // No --by is given here, so this is the name mode that needs --trust-names to delete. --sort
  // modified --ascending puts the oldest file first, and that file is the one kept.
  const CliRun run = RunCli({"--json", "dupes", Q(tree.Path("a")), Q(tree.Path("b")), "--sort",
                             "modified", "--ascending", "--report", report, "--delete", "direct",
                             "--yes", "--trust-names"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(FileTree::Exists(tree.Path("b/c/clip.avi")));  // oldest first when ascending
  EXPECT_FALSE(FileTree::Exists(tree.Path("a/clip.avi")));
  EXPECT_FALSE(FileTree::Exists(tree.Path("b/clip.avi")));
  EXPECT_TRUE(FileTree::Exists(tree.Path("b/c/other.avi")));
  // The report summary reads one original plus two duplicates.
  EXPECT_NE(FileTree::Read(report.toStdString()).find("1 + 2"), std::string::npos);
  int deleted = 0;
  // Each file tried gets a JSON line; both deleted copies must report Succeeded.
  for (const QJsonObject& line : run.json)
    if (line["Status"].toString() == "Succeeded") ++deleted;
  EXPECT_EQ(deleted, 2);
}

TEST(DupesCommand, BadCommandLinesAreUsageErrors) {
  FileTree tree;
  ThreeCopies(tree);
  const QString folder = Q(tree.Path("a"));
  // Each command line must be refused with exit code 2. They use --delete without --yes, unknown
  // values for --delete, --class, --by and --sort, --min-kb 0, a name-mode delete without
  // --trust-names, a missing folder, no folder at all, and shred with no paths.
  const QStringList cases[] = {
      {"dupes", folder, "--delete", "direct"},
      {"dupes", folder, "--delete", "burn", "--yes"},
      {"dupes", folder, "--class", "movies"},
      {"dupes", folder, "--by", "colour"},
      {"dupes", folder, "--min-kb", "0"},
      {"dupes", folder, "--sort", "name"},
      {"dupes", folder, "--delete", "direct", "--yes"},  // name mode without --trust-names
      {"dupes", Q(tree.Path("missing"))},
      {"dupes"},
      {"shred"},
  };
  for (const QStringList& args : cases) {
    const CliRun run = RunCli(args);
    EXPECT_EQ(run.exitCode, 2) << args.join(' ').toStdString();
  }
  // None of these runs removed anything, including the ones that asked for a direct delete.
  EXPECT_TRUE(FileTree::Exists(tree.Path("a/clip.avi")));
}

TEST(ShredCommand, AFailingFileDoesNotStopTheOthers) {
  FileTree tree;
  const QString a = Q(tree.Write("a.txt", "secret a"));
  const QString b = Q(tree.Write("b.txt", "secret b"));
  const QString missing = Q(tree.Path("missing.txt"));
  // The missing path sits between two real files; the run exits with 1 but still shreds both of
  // them, and reports three lines in argument order.
  const CliRun json = RunCli({"--json", "shred", a, missing, b});
  EXPECT_EQ(json.exitCode, 1);
  const QList<QJsonObject> lines = json.json;
  ASSERT_EQ(lines.size(), 3);
  // A success line holds exactly the Path and ok keys.
  EXPECT_EQ(lines[0], (QJsonObject{{"Path", a}, {"ok", true}}));
  EXPECT_EQ(lines[1]["Path"].toString(), missing);
  // toBool(true) defaults to true, so a line without an ok key would fail this check.
  EXPECT_EQ(lines[1]["ok"].toBool(true), false);
  EXPECT_FALSE(lines[1]["Reason"].toString().isEmpty());
  EXPECT_EQ(lines[2], (QJsonObject{{"Path", b}, {"ok", true}}));
  EXPECT_FALSE(FileTree::Exists(a.toStdString()));
  EXPECT_FALSE(FileTree::Exists(b.toStdString()));

  // Without --json, the failure is reported on stderr.
  const CliRun text = RunCli({"shred", missing});
  EXPECT_EQ(text.exitCode, 1);
  EXPECT_TRUE(text.err.contains(missing + "is error"));
}

// The reported ways to lose the only copy of a file, each from the command
// line: the file must survive.
TEST(DupesCommand, NeverDeletesTheLastCopy) {
  struct Case {
    const char* title;
    std::function<void(FileTree&)> make;
    QStringList args;  // "@" stands for the tree's folder
    std::vector<std::pair<const char*, const char*>> survivors;  // path, content
    // Paths that must be gone after the run; none by default.
    std::vector<const char*> deleted = {};
  };
  const Case cases[] = {
      {"a folder and its subfolder both given",
       [](FileTree& t) { t.Write("r/s/o.avi", "x\n"); },
       {"@r", "@r/s", "--by", "content", "--delete", "direct", "--yes"}, {{"r/s/o.avi", "x\n"}}},
      {"a folder and a link to it",
       [](FileTree& t) {
         t.Write("r/o.avi", "x");
         // The link is relative and points at r in the same folder.
         ASSERT_EQ(::symlink("r", t.Path("l").c_str()), 0);
       },
       {"@r", "@l", "--by", "content", "--delete", "recycle", "--yes"}, {{"r/o.avi", "x"}}},
      {"two names of one file's data, shredded",
       [](FileTree& t) {
         t.Write("a/h.avi", "precious");
         t.Folder("b");
         // A hard link: two names of one file's data, so shredding either name would destroy both.
         ASSERT_EQ(::link(t.Path("a/h.avi").c_str(), t.Path("b/h.avi").c_str()), 0);
       },
       {"@", "--by", "content", "--delete", "shred", "--yes"},
       {{"a/h.avi", "precious"}, {"b/h.avi", "precious"}}},
      {"files that only share a name, with --trust-names: the name decides",
       [](FileTree& t) {
         t.Write("A/notes.txt", "a");
         t.Write("B/notes.txt", "b");
         // A is newer than B; only B may be deleted, and A must keep its content.
         t.SetModified("A/notes.txt", 2000);
         t.SetModified("B/notes.txt", 1000);
       },
       {"@A", "@B", "--class", "all", "--delete", "direct", "--yes", "--trust-names"},
       {{"A/notes.txt", "a"}}, {"B/notes.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    FileTree tree;
    c.make(tree);
    QStringList args = {"dupes"};
    for (const QString& arg : c.args)
      args << (arg.startsWith('@') ? Q(tree.Path(arg.mid(1).toStdString())) : arg);
    const CliRun run = RunCli(args, std::nullopt);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString() << run.out.toStdString();
    // Each survivor must still hold exactly its original bytes.
    for (const auto& [path, content] : c.survivors) EXPECT_EQ(FileTree::Read(tree.Path(path)), content) << path;
    for (const char* path : c.deleted) EXPECT_FALSE(FileTree::Exists(tree.Path(path))) << path;
  }
}

// Runs tollimar-cli through the shell, which makes the arguments' bytes
// with printf: "$1" is the tree's folder.
CliRun RunCliThroughShell(const QString& script, const FileTree& tree) {
  QProcess process;
  process.start("/bin/sh", {"-c", script, QStringLiteral(TOLLIMAR_PROGRAM_DIR "/tollimar-cli"), Q(tree.root())});
  // The child gets at most 30 seconds before its output is read.
  process.waitForFinished(30000);
  CliRun run;
  run.finished = true;
  run.exitCode = process.exitCode();
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromUtf8(process.readAllStandardError());
  // The JSON lines are parsed from stdout the same way RunCli does it.
  run.json = tollimar::test::JsonLines(run.out);
  return run;
}

TEST(CleaningCommands, NamesThatAreNotUtf8AreKeptByteForByte) {
  FileTree tree;
  tree.Write("r\xff/d\xfe.avi", "same");
  tree.Write("r\xff/e/d\xfe.avi", "same");
  const std::string victim = tree.Write("\xfe.txt", "secret");

  const CliRun dupes = RunCliThroughShell(
      "exec \"$0\" --json dupes \"$(printf '%sr\\377' \"$1\")\" --by content", tree);
  ASSERT_EQ(dupes.exitCode, 0) << dupes.err.toStdString();
  ASSERT_EQ(dupes.json.size(), 1);
  const QJsonArray files = dupes.json[0]["Files"].toArray();
  ASSERT_EQ(files.size(), 2);
  std::vector<std::string> paths;
  for (const QJsonValue& file : files)
    paths.push_back(QByteArray::fromBase64(file["PathBase64"].toString().toLatin1()).toStdString());
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(paths, (std::vector<std::string>{tree.Path("r\xff/d\xfe.avi"), tree.Path("r\xff/e/d\xfe.avi")}));

  const CliRun shred = RunCliThroughShell("exec \"$0\" shred \"$(printf '%s\\376.txt' \"$1\")\"", tree);
  EXPECT_EQ(shred.exitCode, 0) << shred.err.toStdString();
  EXPECT_FALSE(FileTree::Exists(victim));
  // In the text output, the byte that is not UTF-8 is shown as the escape \xFE.
  EXPECT_TRUE(shred.out.contains("\\xFE.txt")) << shred.out.toStdString();
}

TEST(CleaningCommands, ControlCharactersNeverReachTheTerminalOrTheReport) {
  FileTree tree;
  // The name holds ESC, an ANSI colour sequence and BEL.
  tree.Write("a/bad\x1b[31m\x07.avi", "same");
  tree.Write("b/bad\x1b[31m\x07.avi", "same");
  const QString report = Q(tree.Path("report.html"));
  const CliRun run = RunCli({"dupes", Q(tree.Path("a")), Q(tree.Path("b")), "--by", "content",
                             "--report", report});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  // The control bytes reach stdout only as \x1B and \x07 escapes.
  EXPECT_TRUE(run.out.contains("bad\\x1B[31m\\x07.avi")) << run.out.toStdString();
  const std::string html = FileTree::Read(report.toStdString());
  for (const std::string& text : {run.out.toStdString(), html}) {
    const bool control = std::any_of(text.begin(), text.end(), [](char ch) {
      const auto byte = static_cast<unsigned char>(ch);
      // Any byte below 0x20 other than newline and tab, or DEL (0x7F), counts as a control
      // character.
      return (byte < 0x20 && ch != '\n' && ch != '\t') || byte == 0x7F;
    });
    EXPECT_FALSE(control) << text;
  }
}

}  // namespace
}  // namespace tollimar::cleaning
