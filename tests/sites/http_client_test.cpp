/*
 * Exercises HttpClient against a FakeSite that a proxy routes requests to, so each test serves
 * canned responses by host and path and then inspects the requests the site recorded. The fixture
 * owns a temporary folder for upload files, the site and its proxy, and an in-memory sink that Get
 * and Post write the response body into. Progress events are captured by attaching a ProgressLog,
 * which sets the client's OnWork handler. Cases cover progress order, multipart and form bodies,
 * redirects, disconnects, read timeouts, unwritable sinks and cookies shared through a
 * CookieStore, including from several threads.
 */
#include "sites/http_client.h"

#include "fixtures/fake_site/fake_site.h"
#include "sites/cookie_store.h"
#include "sites/http_multipart_form.h"
#include "sites/progress_log.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include "support/test_printers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace tollimar {
namespace {

using test::FakeResponse;
using test::FakeSite;
using test::ProgressLog;
using test::RecordedRequest;
using namespace std::chrono_literals;

const QString kSite = QStringLiteral("www.youtube.com");
const QString kUploads = QStringLiteral("uploads.youtube.com");

class HttpClientTest : public ::testing::Test {
 protected:
  // The sink is opened up front because an unopened buffer makes Get fail before any request, as
  // SinkThatCannotBeWrittenFailsWithoutARequest shows.
  HttpClientTest() { sink_.open(QIODevice::ReadWrite); }

  static QString Address(const QString& path, const QString& host = kSite) {
    return "http://" + host + path;
  }

  // A file of `size` bytes in the test's temporary folder.
  QString MakeFile(const QString& name, qint64 size) {
    QFile file(dir_.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray content(size, '\0');
    // Fills the file with a repeating a-to-z pattern rather than zeros, so body comparisons check
    // real content; byte 26 is 'a' again and byte 27 is 'b'.
    for (qint64 i = 0; i < size; ++i) content[i] = static_cast<char>('a' + i % 26);
    file.write(content);
    return file.fileName();
  }

  QTemporaryDir dir_;
  FakeSite site_;
  // Declared after site_, so the proxy is built from an existing site and destroyed before it.
  test::ProxyThroughFakeSite proxy_{site_};
  QBuffer sink_;
};

TEST_F(HttpClientTest, ReadProgressOfAGet) {
  FakeResponse big = FakeResponse::Page(QByteArray(64 * 1024, 'b'), "video/x-flv");
  // A 64 KiB page served 16 times gives 1048576 bytes, the total the begin line reports.
  big.repeat = 16;
  site_.Serve(kSite, "/video", big);
  HttpClient client;
  ProgressLog progress;
  progress.Attach(client);
  ASSERT_TRUE(client.Get(Address("/video"), sink_));
  EXPECT_EQ(sink_.size(), 1024 * 1024);
  // More than three raw lines means several work events fired; the three-entry Shape below
  // therefore stands for those repeats folded into one work entry.
  EXPECT_GT(progress.Lines().size(), 3);
  EXPECT_EQ(progress.Shape(),
            QStringList({"begin read 1048576", "work read 1048576", "end read"}));
}

TEST_F(HttpClientTest, WriteProgressOfAMultipartPostComesBeforeTheResponse) {
  site_.Serve(kUploads, "/my_videos_post_json", FakeResponse::Page("ok"));
  HttpMultipartForm form;
  form.AddFormField("upload_key", "key");
  form.AddFile("field_uploadfile", MakeFile("clip.flv", 300 * 1000), "video/x-flv");
  HttpClient client;
  ProgressLog progress;
  progress.Attach(client);
  ASSERT_TRUE(client.Post(Address("/my_videos_post_json", kUploads), form, sink_));
  const QByteArray sent = site_.Requests().at(0).body;
  // The recorded body length equals form.Size(), so the form's precomputed size matches what is
  // actually sent and is the total in the write events.
  EXPECT_EQ(sent.size(), form.Size());
  const QString size = QString::number(sent.size());
  // Every write event comes before any read event, and the read total of 2 is the length of the ok
  // reply.
  EXPECT_EQ(progress.Shape(), QStringList({"begin write " + size, "work write " + size,
                                           "end write", "begin read 2", "work read 2",
                                           "end read"}));
}

TEST_F(HttpClientTest, MultipartBodyIsTheStandardEncodingWithTheTimeBoundary) {
  site_.Serve(kUploads, "/post", FakeResponse::Page("ok"));
  const QString path = MakeFile("my clip.flv", 30);
  HttpMultipartForm form(QDateTime(QDate(2009, 1, 23), QTime(14, 5, 7, 89)));
  form.AddFormField("upload_key", "a&b=c%3D");
  form.AddFormField("action_postvideo", "1");
  form.AddFile("field_uploadfile", path, "video/x-flv");
  HttpClient client;
  ASSERT_TRUE(client.Post(Address("/post", kUploads), form, sink_));

  // Eight dashes followed by the form's timestamp as zero-padded month, day, two-digit year, hour,
  // minute, second and three-digit millisecond.
  const QByteArray boundary = "--------012309140507089";
  EXPECT_EQ(form.Boundary(), boundary);
  const RecordedRequest request = site_.Requests().at(0);
  EXPECT_EQ(request.Header("Content-Type"), "multipart/form-data; boundary=" + boundary);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Each field part is a boundary line, Content-Disposition, a blank line, the raw value and CRLF.
  // The file part adds the full path as filename, keeping its space, plus a Content-Type. The
  // closing boundary ends in --, and values such as a&b=c%3D go out unescaped.
  const QByteArray expected =
      "--" + boundary + "\r\nContent-Disposition: form-data; name=\"upload_key\"\r\n\r\n" +
      "a&b=c%3D\r\n" +
      "--" + boundary + "\r\nContent-Disposition: form-data; name=\"action_postvideo\"\r\n\r\n" +
      "1\r\n" +
      "--" + boundary + "\r\nContent-Disposition: form-data; name=\"field_uploadfile\"; " +
      "filename=\"" + path.toUtf8() + "\"\r\nContent-Type: video/x-flv\r\n\r\n" +
      file.readAll() + "\r\n" +
      "--" + boundary + "--\r\n";
  EXPECT_EQ(request.body, expected);
}

TEST_F(HttpClientTest, MultipartPostOfAMissingFileSendsNothing) {
  HttpMultipartForm form;
  form.AddFile("field_uploadfile", dir_.filePath("gone.flv"), "video/x-flv");
  HttpClient client;
  // The missing file is detected before connecting, so Post fails, ErrorText names the file and
  // the site records no request.
  EXPECT_FALSE(client.Post(Address("/post", kUploads), form, sink_));
  EXPECT_TRUE(client.ErrorText().contains("gone.flv"));
  EXPECT_EQ(site_.RequestCount(), 0);
}

TEST_F(HttpClientTest, FormBodyIsSentExactlyAsBuilt) {
  site_.Serve(kSite, "/signup", FakeResponse::Page("ok"));
  // The body holds a space, plus signs and percent escapes, all of which must reach the site
  // unchanged.
  const QByteArray body = "username=a&b=c&password=p%20 q+r=&action_login=";
  HttpClient client;
  client.Request.ContentType = "application/x-www-form-urlencoded";
  ASSERT_TRUE(client.Post(Address("/signup?next=/"), body, sink_));
  const RecordedRequest request = site_.Requests().at(0);
  EXPECT_EQ(request.method, "POST");
  // The query stays on the request line and is not moved into the body.
  EXPECT_EQ(request.query, "next=/");
  EXPECT_EQ(request.body, body);
  EXPECT_EQ(request.Header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(HttpClientTest, UnfollowedRedirectLeavesStatusAndLocation) {
  site_.Serve(kUploads, "/my_videos_post_json",
              FakeResponse::Redirect("/my_videos_upload?video_id=abc&x=1", 303));
  HttpClient client;
  // HandleRedirects is left at its default, so the 303 is not followed. Post returns false while
  // the status and the raw Location stay readable, and RedirectUrl resolves the relative Location
  // against the request's host.
  EXPECT_FALSE(client.Post(Address("/my_videos_post_json", kUploads), "x", sink_));
  EXPECT_EQ(client.ResponseCode(), 303);
  EXPECT_EQ(client.Location(), "/my_videos_upload?video_id=abc&x=1");
  EXPECT_EQ(client.RedirectUrl(), Address("/my_videos_upload?video_id=abc&x=1", kUploads));
  // A redirect answer writes nothing to the sink, and only the single request is made.
  EXPECT_TRUE(sink_.data().isEmpty());
  EXPECT_EQ(site_.RequestCount(), 1);
}

TEST_F(HttpClientTest, RedirectsToOtherSchemesAreNotFollowed) {
  site_.Serve(kSite, "/secure", FakeResponse::Redirect("https://www.youtube.com/page"));
  HttpClient client;
  // Even with following turned on, an https Location is not followed, so the single request fails.
  client.HandleRedirects = true;
  EXPECT_FALSE(client.Get(Address("/secure"), sink_));
  EXPECT_EQ(site_.RequestCount(), 1);
}

// One pass of the disconnect test, naming the progress direction whose work event calls
// Disconnect.
struct DisconnectCase {
  const char* name;
  WorkMode mode;
};

TEST_F(HttpClientTest, DisconnectFromAProgressEventEndsTheTransfer) {
  site_.Serve(kSite, "/endless", FakeResponse::SlowEndless(10ms, "piece"));
  site_.Serve(kUploads, "/post", FakeResponse::Page("ok"));
  const QString file = MakeFile("big.flv", 4 * 1024 * 1024);
  for (const DisconnectCase& c : {DisconnectCase{"reading", WorkMode::Read},
                                  DisconnectCase{"sending", WorkMode::Write}}) {
    SCOPED_TRACE(c.name);
    HttpClient client;
    ProgressLog progress;
    progress.Attach(client);
    // Keeps the handler ProgressLog installed, so the wrapper still logs before disconnecting;
    // replacing OnWork without this copy would lose the work lines counted below.
    const auto log = client.OnWork;
    client.OnWork = [&](HttpClient& sender, WorkMode mode, std::int64_t count) {
      log(sender, mode, count);
      // Only events of the mode under test disconnect.
      if (mode == c.mode) sender.Disconnect();
    };
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    bool ok = true;
    if (c.mode == WorkMode::Read) {
      ok = client.Get(Address("/endless"), sink);
      // The endless page sends a piece every 10 ms, so disconnecting at the first read event
      // leaves exactly one piece in the sink.
      EXPECT_EQ(sink.data(), "piece");
    } else {
      HttpMultipartForm form;
      form.AddFile("field_uploadfile", file, "video/x-flv");
      ok = client.Post(Address("/post", kUploads), form, sink);
    }
    EXPECT_FALSE(ok);
    EXPECT_TRUE(client.WasDisconnected());
    const QString mode = c.mode == WorkMode::Read ? "read" : "write";
    // Exactly one work event of that mode fires and the end event still comes last, so a
    // disconnect made inside a handler still closes the progress sequence.
    EXPECT_EQ(progress.Lines().filter("work " + mode).size(), 1);
    EXPECT_EQ(progress.Lines().last(), "end " + mode);
  }
}

TEST_F(HttpClientTest, DisconnectedClientWorksForTheNextRequest) {
  site_.Serve(kSite, "/page", FakeResponse::Page("body"));
  HttpClient client;
  // A Disconnect made before any request must not block the client; the next Get succeeds.
  client.Disconnect();
  EXPECT_TRUE(client.Get(Address("/page"), sink_));
  EXPECT_EQ(sink_.data(), "body");
}

TEST_F(HttpClientTest, ReadTimeoutEndsATransferThatReceivesNothing) {
  // The second piece would only come after 10 s, so only the 200 ms read timeout can end the
  // transfer. The bounds below allow for scheduling slack but rule out waiting on the server.
  site_.Serve(kSite, "/stalled", FakeResponse::SlowEndless(10s, "first"));
  HttpClient client;
  client.ReadTimeout = 200;
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(client.Get(Address("/stalled"), sink_));
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_GE(took, 200ms);
  EXPECT_LT(took, 2s);
  EXPECT_EQ(sink_.data(), "first");
  // ErrorText reports the timeout in milliseconds.
  EXPECT_TRUE(client.ErrorText().contains("200 ms"));
}

TEST_F(HttpClientTest, SinkThatCannotBeWrittenFailsWithoutARequest) {
  QBuffer closed;
  HttpClient client;
  // The buffer was never opened, so the client refuses it before connecting.
  EXPECT_FALSE(client.Get(Address("/page"), closed));
  EXPECT_EQ(site_.RequestCount(), 0);
}

TEST_F(HttpClientTest, ClientsSharingAStoreSeeEachOthersCookies) {
  site_.Serve(kSite, "/login", FakeResponse::Page("in").WithCookie("login_info=abc; path=/"));
  site_.Serve(kSite, "/check", FakeResponse::Page("ok"));
  CookieStore store;
  {
    HttpClient signIn;
    signIn.CookieManager = &store;
    ASSERT_TRUE(signIn.Get(Address("/login"), sink_));
  }
  // The Set-Cookie from the response reaches the shared store and can be found there under an
  // upper-case name.
  EXPECT_TRUE(store.HasCookie("LOGIN_INFO"));

  struct Reader {
    const char* name;
    CookieStore* store;
    bool allowCookies;
    QByteArray seen;
  };
  // Only a client pointing at the store with AllowCookies on sends login_info; with no store, or
  // with cookies off, the value the site sees is empty.
  const Reader readers[] = {
      {"same store", &store, true, "abc"},
      {"no store", nullptr, true, ""},
      {"same store, cookies off", &store, false, ""},
  };
  for (const Reader& reader : readers) {
    SCOPED_TRACE(reader.name);
    // Cleared on each pass so that at(0) is this reader's own request.
    site_.ClearRequests();
    HttpClient client;
    client.CookieManager = reader.store;
    client.AllowCookies = reader.allowCookies;
    ASSERT_TRUE(client.Get(Address("/check"), sink_));
    EXPECT_EQ(site_.Requests().at(0).Cookie("login_info"), reader.seen);
  }
}

TEST_F(HttpClientTest, ClientWithCookiesOffStoresNone) {
  site_.Serve(kSite, "/login", FakeResponse::Page("in").WithCookie("LOGIN_INFO=abc"));
  CookieStore store;
  HttpClient client;
  client.CookieManager = &store;
  client.AllowCookies = false;
  ASSERT_TRUE(client.Get(Address("/login"), sink_));
  // With AllowCookies off, the response's Set-Cookie does not reach the store either.
  EXPECT_TRUE(store.Cookies().isEmpty());
}

TEST_F(HttpClientTest, StoreTakesCookiesFromClientsOnSeveralThreads) {
  site_.Handle(kSite, "/set", [](const RecordedRequest& request) {
    // The request's query becomes its cookie, so each request sets a distinct name such as c2_7.
    return FakeResponse::Page("ok").WithCookie(request.query.toUtf8() + "; path=/");
  });
  CookieStore store;
  constexpr int kThreads = 4;
  constexpr int kEach = 10;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // Each request uses a fresh client, and all of them write into one store at the same time.
    threads.emplace_back([&store, t] {
      for (int i = 0; i < kEach; ++i) {
        HttpClient client;
        client.CookieManager = &store;
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        client.Get(Address(QStringLiteral("/set?c%1_%2=v").arg(t).arg(i)), sink);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // 4 threads times 10 requests gives 40 distinct cookies, and every one must be kept.
  EXPECT_EQ(store.Cookies().size(), kThreads * kEach);
  EXPECT_EQ(site_.RequestCount(), kThreads * kEach);
}

}  // namespace
}  // namespace tollimar
