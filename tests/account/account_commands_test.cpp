// The account commands of tollimar-cli against the fake site, each run as
// its own process in a temporary program folder.

#include "fixture_file.h"
#include "site_test_base.h"
#include "support/cli_process.h"
#include "support/file_bytes.h"
#include "support/temp_home.h"

#include <QJsonObject>
#include <QProcess>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

namespace tollimar::account {
namespace {

using namespace test;
using tollimar::test::CliRun;
using tollimar::test::RunCli;

// The one line of a command's --json result.
QList<QJsonObject> OkLine(bool ok) { return {QJsonObject{{"ok", ok}}}; }

// Each test gets a fake site and a temporary home. Its sign-in accepts only the password "right",
// and its list page is built from a fixture.
class AccountCommands : public SiteTest {
 protected:
  AccountCommands() {
    // A success answers 303 to /index and sets LOGIN_INFO=in, which later requests must carry; any
    // other password gets a plain page the commands must read as a refusal.
    site_.Handle(kMainHost, "/signup", [](const RecordedRequest& request) {
      if (!request.body.contains("&password=right&"))
        return FakeResponse::Page("wrong password");
      return FakeResponse::Redirect("/index", 303).WithCookie("LOGIN_INFO=in; path=/; domain=.youtube.com");
    });
    site_.Serve(kMainHost, "/my_videos", FakeResponse::Page(test::FixturePage("my_videos.html").toUtf8()));
  }

  // Leaves out GETs to the same path, such as the edit page being loaded before it is posted.
  QList<RecordedRequest> Posts(const QString& path) const {
    QList<RecordedRequest> posts;
    for (const RecordedRequest& r : site_.RequestsTo(kMainHost, path))
      if (r.method == "POST") posts.append(r);
    return posts;
  }

  // One home for the whole test, so accounts saved by one command are seen by the next commands of
  // the same test.
  tollimar::test::TempHome home_;
};

// The account saved last becomes the default, here bob. Delete finds " ALICE " in spite of the
// spaces and letter case. An unknown name exits 1 and is named. Missing arguments or an unknown
// subcommand exit 2.
TEST_F(AccountCommands, AccountsAreSavedListedAndDeleted) {
  EXPECT_EQ(RunCli({"accounts", "save", "alice", "a&b"}).exitCode, 0);
  EXPECT_EQ(RunCli({"accounts", "save", "bob", "pw"}).exitCode, 0);
  const CliRun list = RunCli({"--json", "accounts", "list"});
  EXPECT_EQ(list.exitCode, 0);
  ASSERT_EQ(list.json.size(), 2) << list.out.toStdString();
  EXPECT_EQ(list.json[0], (QJsonObject{{"UserName", "alice"}, {"Default", false}}));
  EXPECT_EQ(list.json[1], (QJsonObject{{"UserName", "bob"}, {"Default", true}}));
  // Without --json the listing is one name per line, with the default marked.
  EXPECT_EQ(RunCli({"accounts"}).out, QStringLiteral("alice\nbob (default)\n"));

  const CliRun missing = RunCli({"accounts", "delete", "carol"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_TRUE(missing.err.contains(QStringLiteral("carol")));
  EXPECT_EQ(RunCli({"accounts", "delete", " ALICE "}).exitCode, 0);
  EXPECT_EQ(RunCli({"accounts", "list"}).out, QStringLiteral("bob\n"));
  EXPECT_EQ(RunCli({"accounts", "save"}).exitCode, 2);
  EXPECT_EQ(RunCli({"accounts", "rename", "a"}).exitCode, 2);
}

// The fixture gives four rows, each with all sixteen slot names as JSON keys. Values are kept as
// the page shows them, e.g. views "1,205" with the comma. The list request must carry the cookie
// from the sign-in.
TEST_F(AccountCommands, MyVideosListsEveryRowWithItsSlots) {
  const CliRun run = RunCli({"--json", "myvideos", "--user", "joe", "--password", "right"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const QList<QJsonObject> items = run.json;
  ASSERT_EQ(items.size(), 4);
  const QStringList slotNames{"PageToken", "vid",     "Title",    "Description", "DateAdded", "Duration",
                          "Views",     "Rating",  "Comments", "Responses",   "Privacy",   "RawFile",
                          "Messages",  "imgurl",  "fileurl",  "sitetype"};
  QStringList keys = items[0].keys();
  QStringList expected = slotNames;
  keys.sort();
  expected.sort();
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(items[0]["vid"].toString(), QStringLiteral("vidA_1-x"));
  EXPECT_EQ(items[0]["Views"].toString(), QStringLiteral("1,205"));
  EXPECT_EQ(items[2]["Privacy"].toString(), QStringLiteral("Private"));
  EXPECT_EQ(site_.RequestsTo(kMainHost, "/my_videos").at(0).Cookie("LOGIN_INFO"), "in");

  // Text output is one tab-separated row per video, id first; only the start of the first row is
  // compared.
  const CliRun text = RunCli({"myvideos", "--user", "joe", "--password", "right"});
  EXPECT_TRUE(text.out.startsWith(QStringLiteral("vidA_1-x\tMarch 3, 2009\t03:25\t1,205\tPublic\tCaf")))
      << text.out.toStdString();
}

// For each command a wrong password means exit 1 and the message, after exactly one request: the
// sign-in itself.
TEST_F(AccountCommands, AFailedSignInIsReportedAndNothingElseIsAsked) {
  for (const QStringList& args : {QStringList{"myvideos", "--user", "joe", "--password", "wrong"},
                                  QStringList{"delete", "vidB", "--user", "joe", "--password", "wrong"},
                                  QStringList{"edit", "vidB", "--user", "joe", "--password", "wrong"},
                                  QStringList{"passwd", "--user", "joe", "--password", "wrong", "--new-password", "x"}}) {
    // Cleared per command so RequestCount counts only this run's requests.
    site_.ClearRequests();
    const CliRun run = RunCli(args);
    EXPECT_EQ(run.exitCode, 1) << args.join(' ').toStdString();
    EXPECT_EQ(run.err, QStringLiteral("unable to sign in!\n"));
    EXPECT_EQ(site_.RequestCount(), 1);
  }
}

// With neither --user nor --password, the default account's stored name and password are used for
// the sign-in.
TEST_F(AccountCommands, TheStoredAccountSignsInWhenNoneIsGiven) {
  ASSERT_EQ(RunCli({"accounts", "save", "joe", "right"}).exitCode, 0);
  EXPECT_EQ(RunCli({"myvideos"}).exitCode, 0);
  EXPECT_TRUE(Posts("/signup").at(0).body.contains("&username=joe&password=right&"));
}

// Both ids go in one POST, in the order given and joined by an escaped comma (%2C), with the page
// token of the listed rows.
TEST_F(AccountCommands, DeleteSendsTheListedIdsInTheOrderGiven) {
  const CliRun run = RunCli({"--json", "delete", "vidC", "vidA_1-x", "--user", "joe", "--password", "right"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.json, OkLine(true));
  const auto posts = Posts("/video_ajax");
  ASSERT_EQ(posts.size(), 1);
  EXPECT_EQ(posts[0].body, "action_delete_videos=1&v=vidC%2CvidA_1-x&session_token=pg-TOKEN%3D");

  // An id absent from the list fails with exit 1 and is named in quotes; nothing is posted, so the
  // POST count stays at 1.
  const CliRun unknown = RunCli({"delete", "vidA_1-x", "nope", "--user", "joe", "--password", "right"});
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_TRUE(unknown.err.contains(QStringLiteral("\"nope\"")));
  EXPECT_EQ(Posts("/video_ajax").size(), 1);
  // No id at all is a usage error, exit 2.
  EXPECT_EQ(RunCli({"delete", "--user", "joe"}).exitCode, 2);
}

// The given options replace the form's values. The title is trimmed and encoded (" A & B " to
// "A%20%26%20B"), music becomes category 10 and "no" becomes No. The description, keywords and
// stills come from the edit page.
TEST_F(AccountCommands, EditPostsTheChangesOverWhatTheSiteShows) {
  site_.Handle(kMainHost, "/my_videos_edit2", [](const RecordedRequest& request) {
    if (request.method == "GET") return FakeResponse::Page(test::FixturePage("edit_page.html").toUtf8());
    // A title of "fail" makes the fake answer 500, which the command must report as "update
    // failed!" with ok false and exit 1.
    return request.body.contains("field_myvideo_title=fail") ? FakeResponse::Status(500) : FakeResponse::Page("ok");
  });
  const CliRun run = RunCli({"--json", "edit", "vidB", "--user", "joe", "--password", "right", "--title", " A & B ",
                          "--category", "music", "--comments", "no", "--recorded", "2009-01-23"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.json, OkLine(true));
  const auto posts = Posts("/my_videos_edit2");
  ASSERT_EQ(posts.size(), 1);
  const QByteArray& body = posts[0].body;
  EXPECT_TRUE(body.contains("&video_id=vidB&")) << body.toStdString();
  EXPECT_TRUE(body.contains("&field_myvideo_title=A%20%26%20B&field_myvideo_descr=A%20day%0Aby%20the%20sea"
                            "&field_myvideo_keywords=fish%20chips%20sea&field_myvideo_categories=10"
                            "&field_current_still_id=2&field_still_id=3&field_privacy=private&allow_comments=No&"))
      << body.toStdString();
  // The date 2009-01-23 is posted as year 2009, month 1, day 23, without leading zeros.
  EXPECT_TRUE(body.endsWith("&field_date_yr=2009&field_date_mon=1&field_date_day=23&location=&session_token=second-token=="));

  const CliRun failed = RunCli({"--json", "edit", "vidB", "--user", "joe", "--password", "right", "--title", "fail"});
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_EQ(failed.json, OkLine(false));
  EXPECT_EQ(failed.err, QStringLiteral("update failed!\n"));
}

// Only --tags is given, so every other field is posted as the edit page shows it, including the
// six sharing options and the 2008-07-14 date.
TEST_F(AccountCommands, EditKeepsWhatTheSiteShowsAndWasNotGiven) {
  site_.Handle(kMainHost, "/my_videos_edit2", [](const RecordedRequest& request) {
    if (request.method == "GET") return FakeResponse::Page(test::FixturePage("edit_page.html").toUtf8());
    return FakeResponse::Page("ok");
  });
  const CliRun run = RunCli({"edit", "vidB", "--user", "joe", "--password", "right", "--tags", "new tags"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  const auto posts = Posts("/my_videos_edit2");
  ASSERT_EQ(posts.size(), 1);
  EXPECT_TRUE(posts[0].body.contains(
      "&field_myvideo_title=Fish%20%26%20Chips&field_myvideo_descr=A%20day%0Aby%20the%20sea"
      "&field_myvideo_keywords=new%20tags&field_myvideo_categories=22&field_current_still_id=2&field_still_id=3"
      "&field_privacy=private&allow_comments=Friends&allow_comment_ratings=No&allow_responses=Kinda"
      "&allow_ratings=Yes&allow_embedding=No&allow_syndication=Yes"
      "&field_date_yr=2008&field_date_mon=7&field_date_day=14&"))
      << posts[0].body.toStdString();
}

// An edit page without the sharing controls: the list row shows only the
// privacy, so the other options must be given or nothing is posted.
TEST_F(AccountCommands, EditRefusesToGuessSharingOptionsTheSiteDoesNotShow) {
  // This page has title, description, keywords and category, but no privacy, sharing or date
  // controls.
  site_.Serve(kMainHost, "/my_videos_edit2",
              FakeResponse::Page(R"(<input name="field_myvideo_title" value="T"><textarea name="field_myvideo_descr">D</textarea>
<textarea name="field_myvideo_keywords">K</textarea><select name="field_myvideo_categories"><option value="10" selected></select>)"));
  // mid(0, 10) keeps the first five option pairs, dropping --syndication.
  const QStringList allOptions{"--comments", "No",       "--comment-voting", "No", "--responses", "No",
                               "--ratings",  "No",       "--embedding",      "No", "--syndication", "No"};
  const struct {
    const char* name;
    QStringList args;
    int exitCode;
    const char* missing;  // named in the refusal
  } cases[] = {
      {"nothing given", {}, 2, "--comments, --comment-voting, --responses, --ratings, --embedding, --syndication"},
      {"one missing", allOptions.mid(0, 10), 2, "--syndication"},
      {"privacy unknown (vidC shows none)", QStringList{"vidC"} + allOptions, 2, "--private or --public"},
      {"all given", allOptions, 0, nullptr},
      {"privacy given too", QStringList{"vidC", "--public"} + allOptions, 0, nullptr},
  };
  // vidB is used unless the case names vidC. vidC's list row shows no privacy, so it also needs
  // --private or --public. A refusal exits 2 and posts nothing.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    site_.ClearRequests();
    QStringList args{"edit", "--user", "joe", "--password", "right"};
    args += c.args;
    if (!args.contains("vidC")) args.append("vidB");
    const CliRun run = RunCli(args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    if (c.missing) {
      EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.missing))) << run.err.toStdString();
      EXPECT_TRUE(Posts("/my_videos_edit2").isEmpty());
    } else {
      ASSERT_EQ(Posts("/my_videos_edit2").size(), 1);
    }
  }
}

// Each list is wrong on its own: no id, two ids, an unknown category, an unknown comments value,
// both privacy flags. All exit 2 and the site sees no request, so the checks come before sign-in.
TEST_F(AccountCommands, EditRefusesBadOptionsBeforeSigningIn) {
  for (const QStringList& args : {QStringList{"edit"}, QStringList{"edit", "a", "b"},
                                  QStringList{"edit", "vidB", "--category", "Cooking"},
                                  QStringList{"edit", "vidB", "--comments", "Maybe"},
                                  QStringList{"edit", "vidB", "--private", "--public"}}) {
    const CliRun run = RunCli(args + QStringList{"--user", "joe", "--password", "right"});
    EXPECT_EQ(run.exitCode, 2) << args.join(' ').toStdString();
  }
  EXPECT_EQ(site_.RequestCount(), 0);
}

// A page with no form fields leaves required values unknown: exit 1, "Tags ?" in the error, and
// nothing posted.
TEST_F(AccountCommands, EditNeedsTheValuesTheFormRequires) {
  site_.Serve(kMainHost, "/my_videos_edit2", FakeResponse::Page("<html>no fields</html>"));
  const CliRun run = RunCli({"edit", "vidB", "--user", "joe", "--password", "right"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.err.contains(QStringLiteral("Tags ?"))) << run.err.toStdString();
  EXPECT_TRUE(Posts("/my_videos_edit2").isEmpty());
}

// passwd uses the stored account and posts the old and new passwords, & escaped as %26, with the
// page's token s1. It then stores the new password, so the next sign-in sends new%26pw.
TEST_F(AccountCommands, PasswdChangesThePasswordAndTheRememberedOne) {
  ASSERT_EQ(RunCli({"accounts", "save", "joe", "right"}).exitCode, 0);
  site_.Serve(kMainHost, "/account_manage", FakeResponse::Page(R"(<input name="session_token" value="s1">)"));
  const CliRun run = RunCli({"--json", "passwd", "--new-password", "new&pw"});
  ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(run.json, OkLine(true));
  EXPECT_EQ(Posts("/account_manage").at(0).body,
            "session_token=s1&username=joe&password_old=right&password_1=new%26pw&password_2=new%26pw");
  site_.ClearRequests();
  RunCli({"myvideos"});
  EXPECT_TRUE(Posts("/signup").at(0).body.contains("&password=new%26pw&"));

  // Without --new-password the command is a usage error, exit 2.
  EXPECT_EQ(RunCli({"passwd", "--user", "joe", "--password", "right"}).exitCode, 2);
}

// Names with = or [ ], characters the ini settings file uses for keys and sections, are refused
// with exit 1, and joe stays the default.
TEST_F(AccountCommands, AFailedSaveKeepsTheDefaultAccount) {
  ASSERT_EQ(RunCli({"accounts", "save", "joe", "right"}).exitCode, 0);
  for (const char* name : {"a=b", "[x]"}) {
    EXPECT_EQ(RunCli({"accounts", "save", name, "x"}).exitCode, 1) << name;
    EXPECT_EQ(RunCli({"accounts"}).out, QStringLiteral("joe (default)\n")) << name;
  }
}

// In each case joe has no usable password, so both myvideos and passwd stop with exit 2 and
// "Password ?" before any request.
TEST_F(AccountCommands, NoPasswordMeansNoSignIn) {
  const struct {
    const char* name;
    const char* stored;  // the stored password of joe, as the settings file holds it
    QStringList args;
  } cases[] = {
      {"stored empty", "00000000", {}},
      {"stored unreadable", "0B000000ZZ", {}},
      {"stored under another name", nullptr, {}},
      {"given empty", "0B22492E18152B4A9FC5298D05EA557CFF643E65", {"--password", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh home per case, with the settings file written directly as the program reads it.
    tollimar::test::TempHome home;
    QByteArray ini = "[DefaultAccount]\r\nUserName=joe\r\n[UserAccounts]\r\n";
    // A null stored value leaves joe out of [UserAccounts] altogether.
    if (c.stored) ini += "joe=" + QByteArray(c.stored) + "\r\n";
    tollimar::test::WriteAll(home.file("Tollimar.ini"), ini);
    site_.ClearRequests();
    for (const char* command : {"myvideos", "passwd"}) {
      QStringList args{command};
      args += c.args;
      if (QLatin1String(command) == QLatin1String("passwd")) args += QStringList{"--new-password", "n"};
      const CliRun run = RunCli(args);
      EXPECT_EQ(run.exitCode, 2) << command;
      EXPECT_TRUE(run.err.contains(QStringLiteral("Password ?"))) << run.err.toStdString();
    }
    EXPECT_EQ(site_.RequestCount(), 0);
  }
}

// The password need not be on the command line, where others see it.
TEST_F(AccountCommands, PasswordsAreReadFromStandardInput) {
  // Closing the write channel lets the command's read past the given lines see end of file.
  auto runWithInput = [](const QStringList& args, const QByteArray& input) {
    QProcess process;
    EXPECT_TRUE(tollimar::test::StartCli(process, args));
    process.write(input);
    process.closeWriteChannel();
    return tollimar::test::FinishCli(process);
  };
  // "-" reads the password as one line from standard input, without its newline.
  const CliRun list = runWithInput({"myvideos", "--user", "joe", "--password", "-"}, "right\n");
  EXPECT_EQ(list.exitCode, 0) << list.err.toStdString();
  EXPECT_TRUE(Posts("/signup").at(0).body.contains("&username=joe&password=right&"));

  // A CRLF ending is stripped too: the saved password later signs in as "right".
  const CliRun saved = runWithInput({"accounts", "save", "joe", "-"}, "right\r\n");
  EXPECT_EQ(saved.exitCode, 0) << saved.err.toStdString();
  site_.ClearRequests();
  EXPECT_EQ(RunCli({"myvideos"}).exitCode, 0);
  EXPECT_TRUE(Posts("/signup").at(0).body.contains("&password=right&"));

  site_.Serve(kMainHost, "/account_manage", FakeResponse::Page(R"(<input name="session_token" value="s1">)"));
  site_.ClearRequests();
  // With both passwords given as "-", the first line is the old password and the second the new
  // one.
  const CliRun changed =
      runWithInput({"passwd", "--user", "joe", "--password", "-", "--new-password", "-"}, "right\nnew pw\n");
  EXPECT_EQ(changed.exitCode, 0) << changed.err.toStdString();
  EXPECT_EQ(Posts("/account_manage").at(0).body,
            "session_token=s1&username=joe&password_old=right&password_1=new%20pw&password_2=new%20pw");

  // Empty input gives no line, so the password counts as missing: exit 2.
  const CliRun noLine = runWithInput({"myvideos", "--user", "joe", "--password", "-"}, "");
  EXPECT_EQ(noLine.exitCode, 2);
  EXPECT_TRUE(noLine.err.contains(QStringLiteral("Password ?")));
  // The help text must warn that a command-line password is visible to others.
  EXPECT_TRUE(RunCli({"myvideos", "--help"}).out.contains(QStringLiteral("is visible to every")));
}

// On a terminal, a password that is neither given nor stored is asked for,
// and what is typed is not echoed.
TEST_F(AccountCommands, AMissingPasswordIsAskedForOnATerminalWithoutEcho) {
  // A pseudo-terminal pair. The child's standard input is the terminal side, so the command sees a
  // terminal and prompts.
  int master = -1, terminal = -1;
  ASSERT_EQ(openpty(&master, &terminal, nullptr, nullptr, nullptr), 0);
  QProcess process;
  // Runs in the child before the program starts and replaces only standard input; output still
  // goes through QProcess.
  process.setChildProcessModifier([terminal] { dup2(terminal, STDIN_FILENO); });
  ASSERT_TRUE(tollimar::test::StartCli(process, {"myvideos", "--user", "joe"}));
  // The parent's copy of the terminal side is closed once the child holds its own.
  close(terminal);
  process.setReadChannel(QProcess::StandardError);
  QByteArray prompt;
  while (!prompt.contains("Password for joe: ") && process.waitForReadyRead(10000)) prompt += process.readAll();
  ASSERT_TRUE(prompt.contains("Password for joe: ")) << prompt.toStdString();
  // Written to the master side, as if typed on a keyboard.
  ASSERT_EQ(write(master, "right\n", 6), 6);
  const CliRun run = tollimar::test::FinishCli(process);
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_TRUE(Posts("/signup").at(0).body.contains("&username=joe&password=right&"));
  // Non-blocking, so the read returns at once with whatever the terminal echoed, possibly nothing;
  // with echo off the password must not be among it.
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  char echoed[256] = {};
  const ssize_t got = read(master, echoed, sizeof echoed - 1);
  EXPECT_FALSE(QByteArray(echoed, std::max<ssize_t>(got, 0)).contains("right")) << echoed;
  close(master);
}

}  // namespace
}  // namespace tollimar::account
