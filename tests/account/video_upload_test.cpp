/*
 * Runs the whole upload against the fake site. UploadVideo reads the upload key from
 * /my_videos_upload and posts the file as multipart form data to the upload host. On a 303 whose
 * Location names a video id, it then fetches the edit page for a token and posts the video
 * information there. The Upload fixture signs in, writes a 5004-byte file, fills a record and
 * answers both main-host pages; each test chooses the upload host's answer. Parts splits a
 * recorded multipart body for comparison, and EditPosts keeps only the information posts.
 */
#include "account/video_upload.h"

#include "site_test_base.h"
#include "sites/http_transfer.h"
#include "support/file_bytes.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>

namespace tollimar::account {
namespace {

using namespace test;

// One part of a multipart body: its header lines and its content.
struct Part {
  QList<QByteArray> headers;
  QByteArray content;
};

// Each part starts after its delimiter and that line's CRLF and ends before the CRLF that precedes
// the next delimiter. It is then divided at the first blank line into header lines and content.
// For boundary B, "--B\r\nH1\r\n\r\nX\r\n--B--" yields one part with header H1 and content X. A
// delimiter followed by "--" ends the walk.
QList<Part> Parts(const QByteArray& body, const QByteArray& boundary) {
  QList<Part> parts;
  const QByteArray delimiter = "--" + boundary;
  qsizetype at = body.indexOf(delimiter);
  while (at >= 0) {
    const qsizetype start = at + delimiter.size();
    if (body.mid(start, 2) == "--") break;  // the closing delimiter
    const qsizetype next = body.indexOf("\r\n" + delimiter, start);
    if (next < 0) break;
    // start + 2 skips the CRLF that ends the delimiter line; the length stops short of the CRLF
    // before the next delimiter.
    const QByteArray text = body.mid(start + 2, next - start - 2);  // after the line break
    const qsizetype blank = text.indexOf("\r\n\r\n");
    parts.append({text.left(blank).split('\n'), text.mid(blank + 4)});
    // Splitting on LF leaves a CR at the end of each header line; trimming removes it.
    for (QByteArray& header : parts.last().headers) header = header.trimmed();
    // Stepping just past the CRLF leaves at on the next delimiter's leading dashes.
    at = next + 2;
  }
  return parts;
}

class Upload : public SiteTest {
 protected:
  Upload() {
    // Signing in first means both pages receive LOGIN_INFO; SignedIn also clears its own requests,
    // so each test counts only what it caused.
    SignedIn();
    file_ = dir_.filePath(QStringLiteral("holiday clip.avi"));
    tollimar::test::WriteAll(file_, QByteArray("RIFF") + QByteArray(5000, 'v'));
    SetDefaultUploadParameter(record_);
    record_.FileName = file_;
    record_.Title = QStringLiteral("Fish & Chips");
    record_.Keywords = QStringLiteral("fish chips");
    record_.Description = QStringLiteral("By the sea");
    record_.Category = QStringLiteral("19");
    site_.Serve(kMainHost, "/my_videos_upload",
                FakeResponse::Page("<input name=\"upload_key\" value=\"KEY-1\">"
                                   "gXSRF_token = 'up1'; gXSRF_token = 'up2=';"));
    // A GET gets the edit page with two token assignments, of which the last, ed2==, is the one
    // that must be posted; a POST gets a 200 page.
    site_.Handle(kMainHost, "/my_videos_edit2", [](const RecordedRequest& request) {
      if (request.method == "GET") return FakeResponse::Page("gXSRF_token = 'ed1'; gXSRF_token = 'ed2==';");
      return FakeResponse::Page("saved");
    });
  }

  void AnswerUpload(FakeResponse answer) { site_.Serve(kUploadHost, "/my_videos_post_json", std::move(answer)); }

  // Keeps only POSTs, so the GET that fetches the token is not counted as an information post.
  QList<RecordedRequest> EditPosts() const {
    QList<RecordedRequest> posts;
    for (const RecordedRequest& r : site_.RequestsTo(kMainHost, "/my_videos_edit2"))
      if (r.method == "POST") posts.append(r);
    return posts;
  }

  QTemporaryDir dir_;
  QString file_;
  RYoutubeUploadParameter record_;
};

// The boundary is eight dashes followed by fifteen more characters, 23 in all. The parts come in
// the order upload_key, action_postvideo, then the file under its full path, typed video/x-flv
// whatever the file's extension. The id runs up to the next &, so ...video_id=NEW_id-1&x=1 gives
// NEW_id-1.
TEST_F(Upload, SendsTheFormPartsInOrderAndThenTheVideoInformation) {
  AnswerUpload(FakeResponse::Redirect("http://www.youtube.com/my_videos_upload?video_id=NEW_id-1&x=1", 303));
  EXPECT_TRUE(UploadVideo(Client(), record_));

  const auto posts = site_.RequestsTo(kUploadHost, "/my_videos_post_json");
  ASSERT_EQ(posts.size(), 1);
  const QByteArray contentType = posts[0].Header("Content-Type");
  ASSERT_TRUE(contentType.startsWith("multipart/form-data; boundary=--------")) << contentType.toStdString();
  const QByteArray boundary = contentType.mid(contentType.indexOf("boundary=") + 9);
  EXPECT_EQ(boundary.size(), 8 + 15);
  EXPECT_EQ(posts[0].Header("User-Agent"), AccountUserAgent.toUtf8());
  EXPECT_EQ(posts[0].Cookie("LOGIN_INFO"), "signed-in");

  const QList<Part> parts = Parts(posts[0].body, boundary);
  ASSERT_EQ(parts.size(), 3) << posts[0].body.left(400).toStdString();
  EXPECT_EQ(parts[0].headers, QList<QByteArray>{"Content-Disposition: form-data; name=\"upload_key\""});
  EXPECT_EQ(parts[0].content, "KEY-1");
  EXPECT_EQ(parts[1].headers, QList<QByteArray>{"Content-Disposition: form-data; name=\"action_postvideo\""});
  EXPECT_EQ(parts[1].content, "1");
  EXPECT_EQ(parts[2].headers,
            (QList<QByteArray>{"Content-Disposition: form-data; name=\"field_uploadfile\"; filename=\"" +
                                   file_.toUtf8() + "\"",
                               "Content-Type: video/x-flv"}));
  EXPECT_EQ(parts[2].content, QByteArray("RIFF") + QByteArray(5000, 'v'));

  // The edit page is fetched with GET for its token and then posted to. Unlike sign-in, the
  // information post has no Accept-Language. It carries the record's texts with spaces as %20, the
  // empty still ids, the defaults, and the token ed2== read by the GET, percent-encoded.
  const auto editPages = site_.RequestsTo(kMainHost, "/my_videos_edit2");
  ASSERT_EQ(editPages.size(), 2);
  EXPECT_EQ(editPages[0].method, "GET");
  EXPECT_EQ(editPages[0].query,
            QStringLiteral("ns=1&video_id=NEW_id-1&next=%2Fmy_videos2%3Fpi%3D0%26ps%3D20%26sf%3Dadded%26sa%3D0%26sq%3D"
                           "%26dm%3D1"));
  const RecordedRequest& info = editPages[1];
  EXPECT_EQ(info.method, "POST");
  EXPECT_EQ(info.Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_FALSE(info.HasHeader("Accept-Language"));
  EXPECT_EQ(info.body,
            "ns=1&next=%2Fmy_videos2%3Fpi%3D0%26ps%3D20%26sf%3Dadded%26sa%3D0%26sq%3D%26dm%3D1&video_id=NEW_id-1"
            "&action_videosave=1&ignore_broadcast_settings=0&field_myvideo_title=Fish%20%26%20Chips"
            "&field_myvideo_descr=By%20the%20sea&field_myvideo_keywords=fish%20chips&field_myvideo_categories=19"
            "&field_current_still_id=&field_still_id=&field_privacy=public&allow_comments=Yes"
            "&allow_comment_ratings=Yes&allow_responses=Kinda&allow_ratings=Yes&allow_embedding=Yes"
            "&allow_syndication=Yes&field_date_yr=0&field_date_mon=0&field_date_day=0&location="
            "&session_token=ed2%3D%3D");
}

// Only a 303 counts as accepted. "Video_ID = abc" still finds abc despite the letter case and the
// spaces around =. When no & follows the id, the information is posted with an empty id. With no
// Location at all, nothing is posted but the upload still succeeds. A 200 or a 302 fails before
// any information post.
TEST_F(Upload, TheAnswerDecidesAndItsLocationNamesTheVideo) {
  const struct {
    const char* name;
    FakeResponse answer;
    bool accepted;
    int infoPosts;
    const char* videoId;  // of the information post
  } cases[] = {
      {"303 with id and &", FakeResponse::Redirect("/my_videos?Video_ID = abc&done=1", 303), true, 1, "abc"},
      {"303 without & after the id", FakeResponse::Redirect("/my_videos?video_id=abc", 303), true, 1, ""},
      {"303 without Location", FakeResponse::Status(303), true, 0, ""},
      {"200 error page", FakeResponse::Page("upload failed"), false, 0, ""},
      {"302", FakeResponse::Redirect("/my_videos?video_id=abc&x", 302), false, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    site_.ClearRequests();
    AnswerUpload(c.answer);
    EXPECT_EQ(UploadVideo(Client(), record_), c.accepted);
    const auto posts = EditPosts();
    ASSERT_EQ(posts.size(), c.infoPosts);
    if (c.infoPosts) {
      EXPECT_TRUE(posts[0].body.contains("&video_id=" + QByteArray(c.videoId) + "&action_videosave=1"));
      EXPECT_TRUE(posts[0].body.endsWith("&session_token=ed2%3D%3D"));
    }
  }
}

// Without an upload key on the page, the upload host is never contacted, even though it would
// answer 303.
TEST_F(Upload, NoUploadKeyMeansNoPost) {
  site_.Serve(kMainHost, "/my_videos_upload", FakeResponse::Page("<html>Please sign in</html>"));
  AnswerUpload(FakeResponse::Status(303));
  EXPECT_FALSE(UploadVideo(Client(), record_));
  EXPECT_TRUE(site_.RequestsTo(kUploadHost, "/my_videos_post_json").isEmpty());
}

// A file that does not exist makes the upload fail even though the upload host would accept it.
TEST_F(Upload, AMissingFileFailsWithoutAnAcceptedUpload) {
  AnswerUpload(FakeResponse::Status(303));
  record_.FileName = dir_.filePath(QStringLiteral("gone.avi"));
  EXPECT_FALSE(UploadVideo(Client(), record_));
}

TEST_F(Upload, TheFileNameIsQuotedAndALineBreakInItSendsNothing) {
  AnswerUpload(FakeResponse::Redirect("/my_videos?video_id=abc&x", 303));
  const struct {
    const char* name;
    const char* filename;  // the parameter as sent; null: refused
  } cases[] = {
      {"plain.avi", "\"plain.avi\""},
      {"say \"hi\".avi", "\"say \\\"hi\\\".avi\""},
      {"back\\slash.avi", "\"back\\\\slash.avi\""},
      {"two\r\nContent-Type: text-html.avi", nullptr},
      {"lf\nonly.avi", nullptr},
      {"cr\ronly.avi", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    site_.ClearRequests();
    // Copying the fixture's file under each case's name keeps the content identical, so only the
    // filename differs.
    const QString path = dir_.filePath(QString::fromUtf8(c.name));
    ASSERT_TRUE(QFile::copy(file_, path));
    record_.FileName = path;
    EXPECT_EQ(UploadVideo(Client(), record_), c.filename != nullptr);
    const auto posts = site_.RequestsTo(kUploadHost, "/my_videos_post_json");
    if (!c.filename) {
      EXPECT_TRUE(posts.isEmpty());
      EXPECT_TRUE(EditPosts().isEmpty());
      continue;
    }
    ASSERT_EQ(posts.size(), 1);
    const QByteArray contentType = posts[0].Header("Content-Type");
    const QList<Part> parts = Parts(posts[0].body, contentType.mid(contentType.indexOf("boundary=") + 9));
    ASSERT_EQ(parts.size(), 3);
    // The expected header joins the folder with the escaped name; mid(1) drops the case's opening
    // quote because the prefix already ends with one.
    const QByteArray folder = QFileInfo(path).path().toUtf8() + '/';
    EXPECT_EQ(parts[2].headers,
              (QList<QByteArray>{"Content-Disposition: form-data; name=\"field_uploadfile\"; filename=\"" + folder +
                                     QByteArray(c.filename).mid(1),
                                 "Content-Type: video/x-flv"}));
    EXPECT_EQ(parts[2].content, QByteArray("RIFF") + QByteArray(5000, 'v'));
  }
}

// In Write mode, OnWorkBegin must announce exactly the size of the multipart body, and OnWorkEnd
// must fire once. Calling Disconnect from an OnWork event during the write then stops the upload,
// and the call returns false.
TEST_F(Upload, ReportsTheFileInWriteModeAndStopsWhenDisconnected) {
  AnswerUpload(FakeResponse::Status(303));
  HttpClient& client = Client();
  std::atomic<std::int64_t> announced{-1};
  std::atomic<int> ends{0};
  client.OnWorkBegin = [&](HttpClient&, WorkMode mode, std::int64_t expected) {
    if (mode == WorkMode::Write) announced = expected;
  };
  client.OnWorkEnd = [&](HttpClient&, WorkMode mode) {
    if (mode == WorkMode::Write) ++ends;
  };
  EXPECT_TRUE(UploadVideo(client, record_));
  EXPECT_EQ(announced, site_.RequestsTo(kUploadHost, "/my_videos_post_json").at(0).body.size());
  EXPECT_EQ(ends, 1);

  // The runner's skip closes the connection from a progress event.
  client.OnWork = [](HttpClient& sender, WorkMode mode, std::int64_t) {
    if (mode == WorkMode::Write) sender.Disconnect();
  };
  EXPECT_FALSE(UploadVideo(client, record_));
}

// A record's own EditUrl replaces the default edit address, and a 200 there succeeds. With EditUrl
// cleared, the post goes to /my_videos_edit2. There a 302 counts as failure, and exactly one
// request is made, so the redirect is not followed.
TEST_F(Upload, VideoInformationGoesToItsOwnAddressAndNeedsA200) {
  record_.VideoId = QStringLiteral("v1");
  record_.EditUrl = QStringLiteral("http://www.youtube.com/edit_elsewhere");
  site_.Serve(kMainHost, "/edit_elsewhere", FakeResponse::Page("ok"));
  EXPECT_TRUE(ChangeVideoInfo(Client(), record_));
  EXPECT_EQ(site_.RequestsTo(kMainHost, "/edit_elsewhere").size(), 1);

  record_.EditUrl.clear();
  site_.Serve(kMainHost, "/my_videos_edit2", FakeResponse::Redirect("/my_videos", 302));
  EXPECT_FALSE(ChangeVideoInfo(Client(), record_));
  EXPECT_EQ(site_.RequestsTo(kMainHost, "/my_videos_edit2").size(), 1);
}

}  // namespace
}  // namespace tollimar::account
