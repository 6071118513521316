/*
 * Runs the task runner against a fake site for tasks that need a YouTube sign-in: downloads that
 * sign in first, and uploads. The fixture serves the sign-in, watch, media and upload pages, and
 * the tests check the task's final state, its recorded states, the requests made and the log. A
 * failed sign-in ends a task before anything else is fetched. A successful one carries its cookie
 * into later requests.
 */
#include "runner_harness.h"

#include "account/video_records.h"
#include "support/file_bytes.h"


namespace tollimar::test {
namespace {

const QString kMainHost = QStringLiteral("www.youtube.com");
const QString kUploadHost = QStringLiteral("uploads.youtube.com");
// The watch page served at /watch, from which the downloads below resolve their media.
const QByteArray kWatchPage =
    R"(<script>var swfArgs = {"video_id": "AbC-12", "l": 212, "t": "vjVQa1PpcFN", "hl": "en"};</script>)";

class RunnerAccount : public RunnerTest {
 protected:
  // A sign-in is accepted when /signup answers with a 303 to /index and sets LOGIN_INFO for the
  // whole domain. The later media request must carry that cookie.
  void AcceptSignIn() {
    site_.Serve(kMainHost, "/signup",
                FakeResponse::Redirect("/index", 303).WithCookie("LOGIN_INFO=signed-in; path=/; domain=.youtube.com"));
  }
  // A plain page with no redirect and no cookie counts as a refused sign-in.
  void RefuseSignIn() { site_.Serve(kMainHost, "/signup", FakeResponse::Page("wrong password")); }
};

TEST_F(RunnerAccount, AFailingSignInEndsTheDownloadBeforeAnyResolution) {
  struct Case {
    const char* name;
    QString user;
    int state;
    int watchRequests;
  };
  // Both cases set a password, so the user name alone decides whether the runner signs in. With
  // "joe" the sign-in is refused and /watch is never asked for. With no user the sign-in is
  // skipped and the download goes on.
  const Case cases[] = {
      {"account refused", QStringLiteral("joe"), TaskState::LoginFailed, 0},
      {"no account", QString(), TaskState::Downloaded, 1},
  };
  RefuseSignIn();
  site_.Serve(kMainHost, "/watch", FakeResponse::Page(kWatchPage));
  site_.Serve(kMainHost, "/get_video", FakeResponse::Page(QByteArray(5000, 'f'), "video/x-flv"));
  for (const Case& c : cases) {
    // Requests are cleared per case, so each count belongs to one task.
    site_.ClearRequests();
    const TaskPtr task = AddDownload(QStringLiteral("http://www.youtube.com/watch?v=AbC-12"),
                                     QString::fromLatin1(c.name) + QStringLiteral(".flv"));
    UpdateTask(task, [&c](TzelTaskItem& t) {
      t.UserName = c.user;
      t.Password = QStringLiteral("pw");
    });
    RunToEnd();
    EXPECT_EQ(StateOf(task), c.state) << c.name;
    EXPECT_EQ(site_.RequestsTo(kMainHost, "/watch").size(), c.watchRequests) << c.name;
  }
  // The sign-in line is logged before the answer is known, so it appears even for the refused
  // account.
  EXPECT_TRUE(LogHas(QStringLiteral("Youtube Logining : joe ...")));
}

TEST_F(RunnerAccount, ASignedInDownloadSendsTheSignInCookieWithTheMediaRequest) {
  AcceptSignIn();
  // The age check redirects back to the watch page, and the test expects exactly one visit to it.
  site_.Serve(kMainHost, "/verify_age", FakeResponse::Redirect("/watch?v=AbC-12", 303));
  site_.Serve(kMainHost, "/watch", FakeResponse::Page(kWatchPage));
  site_.Serve(kMainHost, "/get_video", FakeResponse::Page(QByteArray(5000, 'f'), "video/x-flv"));
  const TaskPtr task = AddDownload(QStringLiteral("http://www.youtube.com/watch?v=AbC-12"), QStringLiteral("yt.flv"));
  UpdateTask(task, [](TzelTaskItem& t) {
    t.UserName = QStringLiteral("joe");
    t.Password = QStringLiteral("pw");
  });
  RunToEnd();
  EXPECT_EQ(StateOf(task), TaskState::Downloaded);
  // Logining is the first state the task is recorded in.
  EXPECT_EQ(states_.front(), TaskState::Logining);
  const auto media = site_.RequestsTo(kMainHost, "/get_video");
  ASSERT_EQ(media.size(), 1);
  EXPECT_EQ(media[0].Cookie("LOGIN_INFO"), "signed-in");
  EXPECT_EQ(site_.RequestsTo(kMainHost, "/verify_age").size(), 1);
}

class RunnerUpload : public RunnerAccount {
 protected:
  // The file to upload is a "RIFF" header plus 300000 bytes. The upload form and edit pages carry
  // the key and the tokens the upload steps read.
  RunnerUpload() {
    file_ = PathOf(QStringLiteral("holiday.avi"));
    WriteAll(file_, QByteArray("RIFF") + QByteArray(300000, 'v'));
    site_.Serve(kMainHost, "/my_videos_upload",
                FakeResponse::Page("<input name=\"upload_key\" value=\"KEY-1\">"
                                   "gXSRF_token = 'up1'; gXSRF_token = 'up2=';"));
    site_.Serve(kMainHost, "/my_videos_edit2", FakeResponse::Page("gXSRF_token = 'ed1'; gXSRF_token = 'ed2==';"));
  }

  // Builds an upload task from the defaults and then overrides the file, texts and category. Add
  // registers the task with the runner.
  TaskPtr AddUpload() {
    TaskPtr task = TaskNew();
    task->Row = -1;
    task->Kinds = tkUpload;
    task->UserName = QStringLiteral("joe");
    task->Password = QStringLiteral("pw");
    SetDefaultUploadParameter(task->UploadParams);
    task->UploadParams.FileName = file_;
    task->UploadParams.Title = QStringLiteral("Holiday");
    task->UploadParams.Keywords = QStringLiteral("sea sun");
    task->UploadParams.Description = QStringLiteral("By the sea");
    task->UploadParams.Category = QStringLiteral("19");
    return Add(task);
  }

  QString file_;
};

TEST_F(RunnerUpload, AnUploadGoesThroughItsStatesWithProgress) {
  AcceptSignIn();
  // The post answered with a redirect that names a new video id is the accepted outcome. Compare
  // the plain "rejected" page served in the failure test.
  site_.Serve(kUploadHost, "/my_videos_post_json",
              FakeResponse::Redirect("http://www.youtube.com/my_videos_upload?video_id=NEW1", 303));
  const TaskPtr task = AddUpload();
  qint64 uploading_progress = 0;
  RunnerNotifications hooks;
  hooks.TaskDrawn = [&](const TaskPtr& drawn) {
    const TzelTaskItem record = SnapshotTask(drawn);
    // Progress is recorded only when the upload has announced a size.
    if (record.State == TaskState::Uploading && record.WorkMax > 0) uploading_progress = record.WorkPos;
  };
  RunToEnd(hooks);
  EXPECT_EQ(states_, (std::vector<int>{TaskState::Logining, TaskState::Logined, TaskState::Uploading,
                                       TaskState::Uploaded}));
  EXPECT_GT(uploading_progress, 0);
  EXPECT_EQ(ShownState(task), QStringLiteral("Finished"));
  EXPECT_EQ(log_.Lines(), (QStringList{QStringLiteral("Youtube Logining : joe ..."),
                                       QStringLiteral("File : ") + file_ + QStringLiteral(" Uploading ..."),
                                       QStringLiteral("File : ") + file_ + QStringLiteral(" Uploaded.")}));
  const TzelTaskItem record = SnapshotTask(task);
  // The check runs under UpdateTask, whose result here is the lambda's: false means neither client
  // is still held on the task.
  EXPECT_FALSE(UpdateTask(task, [](const TzelTaskItem& t) { return bool(t.UploadClient || t.SignInClient); }))
      << "the step lets go of its clients";
  EXPECT_EQ(record.State, TaskState::Uploaded);
}

TEST_F(RunnerUpload, FailuresEndInTheirStatesWithTheirLogLines) {
  struct Case {
    const char* name;
    bool signIn;
    int state;
    QString lastLine;
  };
  const Case cases[] = {
      {"sign-in refused", false, TaskState::LoginFailed, QStringLiteral("Youtube Logining : joe Failed!")},
      {"upload refused", true, TaskState::UploadFailed, QString()},
  };
  // This answer is set once for both cases, while the sign-in answer is replaced per case.
  site_.Serve(kUploadHost, "/my_videos_post_json", FakeResponse::Page("rejected"));
  for (const Case& c : cases) {
    if (c.signIn) AcceptSignIn(); else RefuseSignIn();
    // The log is cleared so that its last line belongs to this case's task.
    log_.Clear();
    const TaskPtr task = AddUpload();
    RunToEnd();
    EXPECT_EQ(StateOf(task), c.state) << c.name;
    // An empty expected line stands for the upload's own failure line.
    const QString last = c.lastLine.isEmpty() ? QStringLiteral("File : ") + file_ + QStringLiteral(" Failed.") : c.lastLine;
    EXPECT_EQ(log_.Lines().last(), last) << c.name;
  }
}

}  // namespace
}  // namespace tollimar::test
