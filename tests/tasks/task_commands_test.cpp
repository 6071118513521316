// tollimar-cli's task commands, run as the program against the fake site.

#include "../convert/conversion_harness.h"
#include "fixtures/fake_site/fake_site.h"
#include "support/cli_process.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include "support/test_printers.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

namespace tollimar::test {
namespace {

// The --json objects that describe tasks (those with a "Row").
QList<QJsonObject> Tasks(const QList<QJsonObject>& lines) {
  // Keeps the order of the output; the objects without a "Row" key (log lines and the like) are
  // dropped.
  QList<QJsonObject> tasks;
  for (const QJsonObject& object : lines)
    if (object.contains(QStringLiteral("Row"))) tasks.append(object);
  return tasks;
}

// The size of the file an open descriptor's /proc link leads to, even an
// unnamed one.
qint64 FileSizeThrough(const QString& link) {
  struct stat info {};
  // ::stat follows the /proc link to the open file, so a file without a name in its folder still
  // reports a size; -1 when stat fails, which partOnDisk counts as no data.
  return ::stat(QFile::encodeName(link).constData(), &info) == 0 ? info.st_size : -1;
}

class TaskCommands : public ::testing::Test {
 protected:
  TaskCommands() {
    // Kept with a trailing slash so names such as "DlTemp/…" and "Tollimar.ini" can be appended
    // directly.
    home_path_ = home_.path() + QLatin1Char('/');
    // The program folder gets a LibAV entry that links to PluginFolder(), which the conversion
    // tests depend on.
    QFile::link(PluginFolder(), home_path_ + QStringLiteral("LibAV"));
    // 70000 bytes of 'c' served as FLV; several download tests check for exactly this size.
    site_.Serve(QStringLiteral("media.example"), "/clip.flv", FakeResponse::Page(QByteArray(70000, 'c'), "video/x-flv"));
  }

  // The program's environment: this test's program folder, and the fake
  // site as its proxy.
  QProcessEnvironment Environment() const {
    // Starts from the test's own environment, then overrides the home and the proxy.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TOLLIMAR_HOME"), home_path_);
    environment.insert(QStringLiteral("http_proxy"), site_.ProxyAddress());
    // Removed so that no inherited no_proxy list can exempt the fake hosts from the proxy.
    environment.remove(QStringLiteral("no_proxy"));
    return environment;
  }

  // The fatal ASSERT sits in a void helper, because gtest's fatal assertions need a void return.
  void Start(QProcess& process, const QStringList& args) { ASSERT_TRUE(StartCli(process, args, Environment())); }

  CliRun Run(const QStringList& args) {
    // A 60-second limit; a run that did not finish is recorded as a failure, but its output is
    // still returned.
    const CliRun run = RunCli(args, Environment(), 60000);
    EXPECT_TRUE(run.finished);
    return run;
  }

  QString Path(const QString& name) const { return out_.filePath(name); }

  QString WriteTaskFile(const QString& text) {
    // Every call overwrites the same tasks.txt in the output folder.
    const QString path = Path(QStringLiteral("tasks.txt"));
    WriteAll(path, text.toUtf8());
    return path;
  }

  // The site's sign-in, upload form, file post and information post.
  void ServeUploadSite() {
    const QString main = QStringLiteral("www.youtube.com");
    // Sign-in answers 303 to /index and sets a LOGIN_INFO cookie for the whole .youtube.com
    // domain.
    site_.Serve(main, "/signup",
                FakeResponse::Redirect("/index", 303).WithCookie("LOGIN_INFO=in; path=/; domain=.youtube.com"));
    // The upload form carries the upload_key the program must read.
    site_.Serve(main, "/my_videos_upload", FakeResponse::Page("<input name=\"upload_key\" value=\"KEY-1\">"));
    site_.Serve(main, "/my_videos_edit2", FakeResponse::Page("saved"));
    // The file post, on the uploads host, redirects back with the video id V1.
    site_.Serve(QStringLiteral("uploads.youtube.com"), "/my_videos_post_json",
                FakeResponse::Redirect("http://www.youtube.com/my_videos_upload?video_id=V1", 303));
  }

  FakeSite site_;
  QTemporaryDir home_;
  QString home_path_;
  QTemporaryDir out_;
};

TEST_F(TaskCommands, DownloadPrintsTheLogAndOneJsonObjectPerTask) {
  const CliRun run = Run({"--json", "download", "http://media.example/clip.flv", "-d", out_.path()});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  const auto tasks = Tasks(run.json);
  ASSERT_EQ(tasks.size(), 1);
  // The object must have exactly these keys and no others.
  const QStringList keys{"ConvertFile", "DownloadFile", "Kinds", "MediaUrl", "Row",
                         "Source", "SourceSize", "State", "StateName"};
  EXPECT_EQ(tasks[0].keys(), keys);
  EXPECT_EQ(tasks[0]["StateName"].toString(), QStringLiteral("Finished"));
  EXPECT_EQ(tasks[0]["DownloadFile"].toString(), Path(QStringLiteral("clip.flv")));
  EXPECT_EQ(tasks[0]["SourceSize"].toInteger(), 70000);
  EXPECT_EQ(QFile(Path(QStringLiteral("clip.flv"))).size(), 70000);
  // Log lines also reach standard output as JSON objects under a "log" key.
  EXPECT_TRUE(run.out.contains(QStringLiteral("{\"log\":\"Downloaded video save to:")));
}

TEST_F(TaskCommands, DownloadWithAFormatGoesThroughTheTemporaryFolderAndConverts) {
  QFile clip(TestClip());
  ASSERT_TRUE(clip.open(QIODevice::ReadOnly));
  site_.Serve(QStringLiteral("media.example"), "/holiday.avi", FakeResponse::Page(clip.readAll(), "video/avi"));
  // Asking for a format makes the task download into the temporary folder and then convert into
  // the output folder.
  const CliRun run = Run({"--json", "download", "http://media.example/holiday.avi", "-d", out_.path(),
                          "--format", "flv", "--ab", "64"});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  const auto tasks = Tasks(run.json);
  ASSERT_EQ(tasks.size(), 1);
  EXPECT_EQ(tasks[0]["Kinds"].toInt(), 3);
  EXPECT_EQ(tasks[0]["ConvertFile"].toString(), Path(QStringLiteral("holiday.flv")));
  // The temporary file is named after the conversion target with the source's extension appended
  // (holiday.flv + .avi), in the home's DlTemp folder.
  EXPECT_EQ(tasks[0]["DownloadFile"].toString(), home_path_ + QStringLiteral("DlTemp/holiday.flv.avi"));
  EXPECT_GT(QFile(Path(QStringLiteral("holiday.flv"))).size(), 0);
  // The downloaded original stays in DlTemp at the clip's full size.
  EXPECT_EQ(QFile(home_path_ + QStringLiteral("DlTemp/holiday.flv.avi")).size(), clip.size());
}

TEST_F(TaskCommands, BadInputGivesAClearMessageAndTheRightExitCode) {
  WriteAll(Path(QStringLiteral("notes.avi")), "not a video\n");
  // A path below a regular file, so the output folder can never be created.
  const QString blocked = Path(QStringLiteral("notes.avi")) + QStringLiteral("/sub");
  struct Case {
    const char* name;
    QStringList args;
    int exitCode;
    QString message;
  };
  // Input rejected before any task runs exits with 2; a task that runs and fails exits with 1, as
  // the non-media conversion shows.
  const Case cases[] = {
      {"address of spaces", {"download", "   "}, 2, "Please enter the URL of the video!"},
      {"folder that cannot be made", {"download", "http://media.example/clip.flv", "-d", blocked}, 2,
       "Video output directory could not be created"},
      {"unknown format", {"download", "http://media.example/clip.flv", "--format", "xyz"}, 2,
       "unknown output format \"xyz\""},
      {"conversion option without a format", {"download", "http://media.example/clip.flv", "--vb", "300"}, 2,
       "conversion options need --format"},
      {"missing input", {"convert", Path("none.avi"), "-o", Path("none.mp4")}, 2,
       "Please enter the File Name of the local video!"},
      {"input that is not media", {"convert", Path("notes.avi"), "-o", Path("notes.mp4")}, 1,
       "task 1 ended \"Convert Failed\""},
      {"upload without a title", {"upload", Path("notes.avi"), "--user", "u", "--password", "p"}, 2, "Title ?"},
      {"account given without a password", {"download", "http://www.youtube.com/watch?v=AbC-12", "--user", "ghost"}, 2,
       "Password ?"},
      {"stall time-out of no seconds", {"download", "http://media.example/clip.flv", "--stall-timeout", "0"}, 2,
       "--stall-timeout needs a number of seconds"},
      {"stall time-out that is no number", {"download", "http://media.example/clip.flv", "--stall-timeout", "x"}, 2,
       "--stall-timeout needs a number of seconds"},
      {"unknown category",
       {"upload", Path("notes.avi"), "--user", "u", "--password", "p", "--title", "t", "--tags", "k",
        "--category", "Cooking", "--description", "d"},
       2, "Category ?"},
  };
  for (const Case& c : cases) {
    const CliRun run = Run(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err.toStdString();
    // Only part of the message is matched; the program may print more around it.
    EXPECT_TRUE(run.err.contains(c.message)) << c.name << ": " << run.err.toStdString();
  }
}

TEST_F(TaskCommands, ATaskFileRunsItsLinesAsOneListAndNamesTheLineOfAnError) {
  // Comment lines, blank lines and leading spaces are skipped, and quoted paths may contain
  // spaces.
  const QString good = WriteTaskFile(QStringLiteral("# two downloads\n\ndownload http://media.example/clip.flv -o \"%1\"\n"
                                                    "  download http://media.example/clip.flv -o \"%2\"\n")
                                         .arg(Path("one two.flv"), Path("three.flv")));
  const CliRun run = Run({"--json", "run", good});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  const auto tasks = Tasks(run.json);
  ASSERT_EQ(tasks.size(), 2);
  // Both lines become tasks of one list, so the second task is in row 2.
  EXPECT_EQ(tasks[1]["Row"].toInt(), 2);
  EXPECT_EQ(QFile(Path("one two.flv")).size(), 70000);

  struct Case {
    const char* name;
    QString text;
    QString message;
  };
  const Case cases[] = {
      {"unknown command", "download http://media.example/clip.flv -d /tmp\nfetch http://x/y\n",
       ":2: unknown command \"fetch\""},
      {"missing file", "\n# convert\nconvert /no/such/file.avi -o /tmp/x.mp4\n", ":3: convert: Please enter the File Name"},
      {"bad option", "download http://media.example/clip.flv --frobnicate\n", ":1: download: "},
  };
  for (const Case& c : cases) {
    const QString path = WriteTaskFile(c.text);
    const CliRun bad = Run({"run", path});
    EXPECT_EQ(bad.exitCode, 2) << c.name;
    EXPECT_TRUE(bad.err.contains(path + c.message)) << c.name << ": " << bad.err.toStdString();
  }
  EXPECT_EQ(site_.RequestsTo(QStringLiteral("media.example"), "/clip.flv").size(), 2)
      << "a task file with an error runs nothing";
}

TEST_F(TaskCommands, AYouTubeDownloadSignsInWithTheStoredPasswordOfTheAccountGiven) {
  const QString main = QStringLiteral("www.youtube.com");
  site_.Serve(main, "/signup", FakeResponse::Redirect("/index", 303).WithCookie("LOGIN_INFO=in; path=/; domain=.youtube.com"));
  site_.Serve(main, "/watch", FakeResponse::Page(R"({"video_id": "AbC-12", "t": "vjVQa1PpcFN"})"));
  site_.Serve(main, "/get_video", FakeResponse::Page(QByteArray(3000, 'y'), "video/x-flv"));
  // Stores joe's password, so the download below names only the account.
  ASSERT_EQ(Run({"accounts", "save", "joe", "s3cret"}).exitCode, 0);
  const CliRun run = Run({"--json", "download", "http://www.youtube.com/watch?v=AbC-12", "-d", out_.path(),
                          "--user", "joe"});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  const auto signIns = site_.RequestsTo(main, "/signup");
  ASSERT_EQ(signIns.size(), 1);
  // The stored password is sent in the sign-in form.
  EXPECT_TRUE(signIns[0].body.contains("username=joe&password=s3cret&")) << signIns[0].body.toStdString();
  EXPECT_EQ(QFile(Path(QStringLiteral("yt_AbC.flv"))).size(), 3000) << run.out.toStdString();  // the id ends at "-"
}

TEST_F(TaskCommands, ADefaultAccountWhosePasswordCannotBeReadIsLeftOut) {
  const QString main = QStringLiteral("www.youtube.com");
  site_.Serve(main, "/watch", FakeResponse::Page(R"({"video_id": "AbC-12", "t": "vjVQa1PpcFN"})"));
  site_.Serve(main, "/get_video", FakeResponse::Page(QByteArray(3000, 'y'), "video/x-flv"));
  // The stored password is not hexadecimal, so it cannot be read.
  WriteAll(home_path_ + QStringLiteral("Tollimar.ini"), "[DefaultAccount]\nUserName=joe\nPassword=not hexadecimal\n");
  const CliRun run = Run({"--json", "download", "http://www.youtube.com/watch?v=AbC-12", "-d", out_.path()});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  // An account whose password cannot be read is skipped, and the download goes ahead without
  // signing in.
  EXPECT_TRUE(site_.RequestsTo(main, "/signup").isEmpty());
  EXPECT_EQ(QFile(Path(QStringLiteral("yt_AbC.flv"))).size(), 3000) << run.out.toStdString();
}

TEST_F(TaskCommands, UploadingSeveralFilesTitlesEachWithItsFileName) {
  const QString main = QStringLiteral("www.youtube.com");
  ServeUploadSite();
  for (const char* name : {"first.avi", "second.avi"})
    WriteAll(Path(QString::fromLatin1(name)), QByteArray(20000, 'u'));
  // No --title is given, so each task is titled with its own file name.
  const CliRun run = Run({"--json", "upload", Path("first.avi"), Path("second.avi"), "--user", "joe", "--password",
                          "pw", "--tags", "sea sun", "--category", "Comedy", "--description", "By the sea",
                          "--ratings", "no"});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  const auto tasks = Tasks(run.json);
  ASSERT_EQ(tasks.size(), 2);
  EXPECT_EQ(tasks[0]["StateName"].toString(), QStringLiteral("Finished"));
  EXPECT_EQ(tasks[1]["SourceSize"].toInteger(), 20000);
  QList<QByteArray> infoPosts;
  // Only POSTs are information posts; other requests to the same path are ignored.
  for (const RecordedRequest& request : site_.RequestsTo(main, "/my_videos_edit2"))
    if (request.method == "POST") infoPosts.append(request.body);
  ASSERT_EQ(infoPosts.size(), 2);
  EXPECT_TRUE(infoPosts[0].contains("field_myvideo_title=first.avi&")) << infoPosts[0].toStdString();
  EXPECT_TRUE(infoPosts[1].contains("field_myvideo_title=second.avi&"));
  // "Comedy" is sent as category 23, and "--ratings no" becomes allow_ratings=No.
  EXPECT_TRUE(infoPosts[1].contains("field_myvideo_categories=23&"));
  EXPECT_TRUE(infoPosts[1].contains("allow_ratings=No"));
}

TEST_F(TaskCommands, UploadCategoryNamesIgnoreLetterCase) {
  const QString main = QStringLiteral("www.youtube.com");
  ServeUploadSite();
  WriteAll(Path(QStringLiteral("song.avi")), QByteArray(500, 's'));
  const CliRun run = Run({"--json", "upload", Path("song.avi"), "--user", "joe", "--password", "pw", "--title",
                          " My song ", "--tags", "la", "--category", "music", "--description", "d", "--private"});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  QList<QByteArray> infoPosts;
  for (const RecordedRequest& request : site_.RequestsTo(main, "/my_videos_edit2"))
    if (request.method == "POST") infoPosts.append(request.body);
  ASSERT_EQ(infoPosts.size(), 1);
  // The title's surrounding spaces are trimmed and the inner one is percent-encoded.
  EXPECT_TRUE(infoPosts[0].contains("field_myvideo_title=My%20song&")) << infoPosts[0].toStdString();
  // "music" in lowercase still matches a category, sent as 10; --private sets
  // field_privacy=private.
  EXPECT_TRUE(infoPosts[0].contains("field_myvideo_categories=10&"));
  EXPECT_TRUE(infoPosts[0].contains("field_privacy=private&"));
}

TEST_F(TaskCommands, AnInterruptStopsTheRunKeepsThePartialDownloadAndExits130) {
  site_.Serve(QStringLiteral("media.example"), "/endless.flv",
              FakeResponse::SlowEndless(std::chrono::milliseconds(5), QByteArray(1024, 'x')));
  const QString file = Path(QStringLiteral("endless.flv"));
  QProcess process;
  Start(process, {"--json", "download", "http://media.example/endless.flv", "-o", file});
  // Wait until part of the body is on disk, in the (unnamed) temporary file
  // the program holds open in the target's folder.
  const QString fds = QStringLiteral("/proc/%1/fd").arg(process.processId());
  const auto partOnDisk = [&] {
    for (const QFileInfo& fd : QDir(fds).entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
      if (fd.symLinkTarget().startsWith(out_.path()) && FileSizeThrough(fd.filePath()) > 0) return true;
    return false;
  };
  // Polls up to 500 times; waitForFinished(20) serves as a 20 ms pause that also returns early if
  // the program exits, so the wait is at most about 10 seconds.
  for (int i = 0; i < 500 && !partOnDisk(); ++i) process.waitForFinished(20);
  ASSERT_TRUE(partOnDisk());
  ::kill(static_cast<pid_t>(process.processId()), SIGINT);
  ASSERT_TRUE(process.waitForFinished(10000));
  EXPECT_EQ(process.exitCode(), 130);
  const auto tasks = Tasks(JsonLines(QString::fromUtf8(process.readAllStandardOutput())));
  ASSERT_EQ(tasks.size(), 1);
  // The task is reported as interrupted (Break) and not as failed.
  EXPECT_EQ(tasks[0]["StateName"].toString(), QStringLiteral("Break"));
  EXPECT_GT(QFile(file).size(), 0) << "the partial download is kept";
}

// Without --stall-timeout a stalled server keeps a download waiting until it
// is interrupted; with it the download fails and what arrived is kept.
TEST_F(TaskCommands, AStallTimeOutEndsADownloadFromAServerThatStoppedSending) {
  site_.Serve(QStringLiteral("media.example"), "/stalled.flv",
              FakeResponse::SlowEndless(std::chrono::hours(1), "FLV first piece"));
  const QString file = Path(QStringLiteral("stalled.flv"));
  const CliRun run = Run({"--json", "download", "http://media.example/stalled.flv", "-o", file, "--stall-timeout", "0.3"});
  EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
  // 0.3 seconds is reported as 300 ms in the failure log line.
  EXPECT_TRUE(run.out.contains(QStringLiteral("Vedio download failed:nothing received for 300 ms"))) << run.out.toStdString();
  const QList<QJsonObject> tasks = Tasks(run.json);
  ASSERT_EQ(tasks.size(), 1);
  EXPECT_EQ(tasks[0].value(QStringLiteral("StateName")).toString(), QStringLiteral("Download Failed"));
  // The file holds exactly the bytes that arrived before the stall.
  EXPECT_EQ(ReadAll(file), "FLV first piece");
}

}  // namespace
}  // namespace tollimar::test
