/*
 * Tests the free functions that fetch an address into a stream. HttpGetToStream takes an optional
 * caller client and a flag that lists the transfer in ActiveTransfers, which lets
 * AbortAllTransfers end it. HttpGetFollow follows redirects with the caller's client. A FakeSite
 * behind a proxy serves canned pages and records requests. Cases cover accepted address schemes,
 * the fields set for page and account requests, redirect handling and its limit, error statuses,
 * cut-off bodies, aborts, address encoding by RequestAddress and the page read timeout.
 */
#include "sites/http_transfer.h"

#include "fixtures/fake_site/fake_site.h"
#include "sites/cookie_store.h"
#include "sites/http_client.h"
#include "sites/progress_log.h"
#include "sites/request_address.h"
#include "sites/transfer_registry.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include "support/test_printers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace tollimar {
namespace {

using test::FakeResponse;
using test::FakeSite;
using test::ProgressLog;
using namespace std::chrono_literals;

const QString kSite = QStringLiteral("www.youtube.com");

class HttpTransferTest : public ::testing::Test {
 protected:
  HttpTransferTest() { sink_.open(QIODevice::ReadWrite); }

  QString Address(const QString& path) const { return "http://" + kSite + path; }

  FakeSite site_;
  test::ProxyThroughFakeSite proxy_{site_};
  QBuffer sink_;
};

using Fetch = bool (*)(HttpClient*, const QString&, QIODevice&);
// Adapts HttpGetToStream to the Fetch signature with registration off, so both functions can run
// through the same case tables.
bool GetToStream(HttpClient* client, const QString& address, QIODevice& sink) {
  return HttpGetToStream(client, address, sink, false);
}

struct AddressCase {
  const char* address;
  bool fetched;
};

TEST_F(HttpTransferTest, FetchesOnlyHttpAddressesInAnyLetterCase) {
  site_.Serve(kSite, "/page", FakeResponse::Page("body"));
  // The scheme is matched in any letter case, but only plain http is fetched. https, other
  // schemes, a missing scheme and an empty address all fail without a request and leave the sink
  // empty, even with a null client.
  const AddressCase cases[] = {
      {"http://www.youtube.com/page", true},
      {"HTTP://www.youtube.com/page", true},
      {"Http://WWW.YOUTUBE.COM/page", true},
      {"https://www.youtube.com/page", false},
      {"ftp://www.youtube.com/page", false},
      {"www.youtube.com/page", false},
      {"", false},
  };
  for (Fetch fetch : {&GetToStream, &HttpGetFollow}) {
    for (const AddressCase& c : cases) {
      SCOPED_TRACE(c.address);
      site_.ClearRequests();
      // Emptied between cases so each check sees only what that fetch wrote.
      EmptySink(sink_);
      EXPECT_EQ(fetch(nullptr, c.address, sink_), c.fetched);
      EXPECT_EQ(site_.RequestCount(), c.fetched ? 1 : 0);
      EXPECT_EQ(sink_.data(), c.fetched ? QByteArray("body") : QByteArray());
    }
  }
}

TEST_F(HttpTransferTest, SetsThePageRequestFieldsOnTheCallersClient) {
  site_.Serve(kSite, "/page", FakeResponse::Page("body"));
  HttpClient client;
  ASSERT_TRUE(HttpGetToStream(&client, Address("/page"), sink_, false));
  const auto request = site_.Requests().at(0);
  EXPECT_EQ(request.Header("User-Agent"), PageUserAgent.toUtf8());
  EXPECT_EQ(request.Header("Accept-Language"), "en");
  // The page user agent and form content type are written into the caller's client, not only into
  // the request that was sent.
  EXPECT_EQ(client.Request.UserAgent, PageUserAgent);
  EXPECT_EQ(client.Request.ContentType, "application/x-www-form-urlencoded");
}

struct RedirectCase {
  const char* name;
  Fetch fetch;
  QByteArray cookieAtTarget;
};

// HttpGetToStream fetches a Location its client did not follow with a client
// of its own, so the target sees none of the caller's cookies; HttpGetFollow
// follows with the caller's client.
TEST_F(HttpTransferTest, RedirectTargetSeesTheCallersCookiesOnlyWhenTheClientFollows) {
  site_.Serve(kSite, "/old", FakeResponse::Redirect(Address("/new")));
  site_.Serve(kSite, "/new", FakeResponse::Page("new page"));
  const RedirectCase cases[] = {
      {"HttpGetToStream", &GetToStream, ""},
      {"HttpGetFollow", &HttpGetFollow, "secret"},
  };
  for (const RedirectCase& c : cases) {
    SCOPED_TRACE(c.name);
    site_.ClearRequests();
    EmptySink(sink_);
    CookieStore store;
    // The cookie on the first request shows the caller's store is used there; only the second
    // request differs between the two functions.
    store.AddCookie(kSite, "LOGIN_INFO", "secret");
    HttpClient client;
    client.CookieManager = &store;
    ProgressLog progress;
    progress.Attach(client);

    ASSERT_TRUE(c.fetch(&client, Address("/old"), sink_));

    EXPECT_EQ(sink_.data(), "new page");
    ASSERT_EQ(site_.RequestCount(), 2);
    EXPECT_EQ(site_.Requests()[0].Cookie("LOGIN_INFO"), "secret");
    EXPECT_EQ(site_.Requests()[1].Cookie("LOGIN_INFO"), c.cookieAtTarget);
    EXPECT_EQ(site_.Requests()[1].Header("User-Agent"), PageUserAgent.toUtf8());
    // Progress covers only the 8-byte body of the final page, in one begin-work-end sequence.
    EXPECT_EQ(progress.Shape(), QStringList({"begin read 8", "work read 8", "end read"}));
  }
}

TEST_F(HttpTransferTest, RedirectEmptiesTheSinkWhateverItIs) {
  site_.Serve(kSite, "/old", FakeResponse::Redirect("/new"));  // relative
  site_.Serve(kSite, "/new", FakeResponse::Page("new"));
  QTemporaryDir dir;
  QFile file(dir.filePath("video.flv"));
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  QBuffer memory;
  memory.open(QIODevice::ReadWrite);
  for (QIODevice* sink : {static_cast<QIODevice*>(&file), static_cast<QIODevice*>(&memory)}) {
    // Stale bytes are written first. Afterwards only new remains, so the redirect path truncates
    // both a file and a buffer instead of appending.
    sink->write("stale content from before");
    HttpClient client;
    ASSERT_TRUE(HttpGetToStream(&client, Address("/old"), *sink, false));
    sink->seek(0);
    EXPECT_EQ(sink->readAll(), "new");
  }
}

struct ChainCase {
  int locations;  // Location answers before the page
  bool clientFollows;
  bool fetched;
};

TEST_F(HttpTransferTest, RedirectChainsEndAfterTheLimit) {
  // Builds a chain where /hopN redirects to /hopN+1 for N from 0 to 30.
  for (int hop = 0; hop <= 30; ++hop) {
    site_.Serve(kSite, QStringLiteral("/hop%1").arg(hop),
                FakeResponse::Redirect(Address(QStringLiteral("/hop%1").arg(hop + 1))));
  }
  site_.Serve(kSite, "/loop", FakeResponse::Redirect(Address("/loop")));
  const int limit = HttpClient::MaxRedirects;
  // If MaxRedirects is N, the page at /hopN is reached after N redirects and the fetch succeeds.
  // Putting it one hop further makes the fetch fail, whether the client or the function does the
  // following.
  const ChainCase cases[] = {
      {limit, false, true}, {limit + 1, false, false},
      {limit, true, true},  {limit + 1, true, false},
  };
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.locations << " answers, client follows " << c.clientFollows);
    // Turns this hop into the final page, then restores its redirect after the checks so the next
    // case sees an unbroken chain.
    site_.Serve(kSite, QStringLiteral("/hop%1").arg(c.locations), FakeResponse::Page("end"));
    HttpClient client;
    client.HandleRedirects = c.clientFollows;
    EXPECT_EQ(HttpGetToStream(&client, Address("/hop0"), sink_, false), c.fetched);
    EXPECT_EQ(HttpGetFollow(nullptr, Address("/hop0"), sink_), c.fetched);
    site_.Serve(kSite, QStringLiteral("/hop%1").arg(c.locations),
                FakeResponse::Redirect(Address(QStringLiteral("/hop%1").arg(c.locations + 1))));
  }
  for (bool clientFollows : {false, true}) {
    site_.ClearRequests();
    HttpClient client;
    client.HandleRedirects = clientFollows;
    EXPECT_FALSE(HttpGetToStream(&client, Address("/loop"), sink_, false));
    // A self-redirect stops after the first request plus MaxRedirects follow-ups.
    EXPECT_EQ(site_.RequestCount(), limit + 1);
  }
}

TEST_F(HttpTransferTest, ErrorStatusFailsAndLeavesTheSinkEmpty) {
  site_.Serve(kSite, "/missing", FakeResponse::Status(404, "<html>error page</html>"));
  EXPECT_FALSE(HttpGetToStream(nullptr, Address("/missing"), sink_, false));
  // A 404 fails, and its error page is not written to the sink.
  EXPECT_TRUE(sink_.data().isEmpty());
}

TEST_F(HttpTransferTest, BodyThatStopsHalfwayFailsAndKeepsWhatArrived) {
  site_.Serve(kSite, "/video", FakeResponse::StopsHalfway(QByteArray(4000, 'v')));
  EXPECT_FALSE(HttpGetToStream(nullptr, Address("/video"), sink_, true));
  // Only the first 2000 of the 4000 bytes arrive, and they stay in the sink. The registered
  // transfer is also removed from ActiveTransfers after the failure.
  EXPECT_EQ(sink_.data(), QByteArray(2000, 'v'));
  EXPECT_EQ(ActiveTransfers().Count(), 0);
}

TEST_F(HttpTransferTest, AbortAllTransfersWithNothingRegisteredDoesNothing) {
  site_.Serve(kSite, "/page", FakeResponse::Page("body"));
  ASSERT_EQ(ActiveTransfers().Count(), 0);
  AbortAllTransfers();
  HttpClient client;
  // Aborting with an empty registry must not affect a registered transfer started later.
  EXPECT_TRUE(HttpGetToStream(&client, Address("/page"), sink_, true));
  EXPECT_EQ(sink_.data(), "body");
}

// Runs a registered fetch of an endless body on a worker and aborts it once
// the first bytes arrived.
TEST_F(HttpTransferTest, AbortEndsARegisteredTransferPromptly) {
  site_.Serve(kSite, "/endless", FakeResponse::SlowEndless(20ms, "piece"));
  for (bool callerClient : {true, false}) {
    SCOPED_TRACE(callerClient ? "caller's client" : "client made for the call");
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    HttpClient client;
    std::promise<void> firstBytes;
    client.OnWork = [&firstBytes, called = false](HttpClient&, WorkMode, std::int64_t) mutable {
      // Fulfils the promise only on the first work event, because a second set_value on a
      // std::promise throws.
      if (!std::exchange(called, true)) firstBytes.set_value();
    };
    // The fetch runs on a worker because it blocks until the endless body ends.
    std::future<bool> result = std::async(std::launch::async, [&] {
      if (callerClient) return HttpGetToStream(&client, Address("/endless"), sink, true);
      return HttpGetToStream(nullptr, Address("/endless"), sink, true);
    });
    if (callerClient) {
      ASSERT_EQ(firstBytes.get_future().wait_for(5s), std::future_status::ready);
      EXPECT_TRUE(ActiveTransfers().Contains(&client));
    } else {
      // A client made inside the call has no OnWork to hook, so the site seeing the request is
      // used as the signal that the transfer is under way.
      ASSERT_TRUE(site_.WaitForRequests(1));
    }
    ASSERT_EQ(ActiveTransfers().Count(), 1);
    const auto aborted = std::chrono::steady_clock::now();
    AbortAllTransfers();
    ASSERT_EQ(result.wait_for(5s), std::future_status::ready);
    // The blocked transfer must end within a second of the abort rather than running on with the
    // endless body.
    EXPECT_LT(std::chrono::steady_clock::now() - aborted, 1s);
    EXPECT_FALSE(result.get());
    EXPECT_EQ(ActiveTransfers().Count(), 0);
    if (callerClient) {
      EXPECT_TRUE(sink.data().startsWith("piece"));
    }
    // Cleared so the next pass's WaitForRequests(1) waits for its own request.
    site_.ClearRequests();
  }
}

TEST_F(HttpTransferTest, UnregisteredTransferIsNotListed) {
  site_.Serve(kSite, "/page", FakeResponse::Page("body"));
  HttpClient client;
  bool listed = true;
  client.OnWork = [&listed](HttpClient& sender, WorkMode, std::int64_t) {
    // Records whether the client is listed while the transfer runs; with registration off it never
    // is.
    listed = ActiveTransfers().Contains(&sender);
  };
  ASSERT_TRUE(HttpGetToStream(&client, Address("/page"), sink_, false));
  EXPECT_FALSE(listed);
}

struct PrepareCase {
  AccountRequestSettings settings;
  QByteArray language;
};

TEST_F(HttpTransferTest, PrepareAccountRequestSetsTheAccountFields) {
  site_.Serve(kSite, "/signup", FakeResponse::Page("ok"));
  const PrepareCase cases[] = {
      {AccountRequestSettings::All, "en"},
      {AccountRequestSettings::WithoutCookiesAndLanguage, ""},
  };
  for (const PrepareCase& c : cases) {
    site_.ClearRequests();
    HttpClient client;
    client.HandleRedirects = true;
    // These preset values show what PrepareAccountRequest overrides: redirects are turned off, the
    // read timeout becomes 1800000 ms (30 minutes), the account user agent is set and no Referer
    // is sent. Accept-Language becomes en or is dropped, depending on the settings.
    client.Request.AcceptLanguage = "de";
    client.Request.Referer = "http://elsewhere/";
    PrepareAccountRequest(client, "application/x-www-form-urlencoded", c.settings);
    EXPECT_FALSE(client.HandleRedirects);
    EXPECT_EQ(client.ReadTimeout, 1800000);
    ASSERT_TRUE(client.Post(Address("/signup"), "a=1", sink_));
    const auto request = site_.Requests().at(0);
    EXPECT_EQ(request.Header("User-Agent"), AccountUserAgent.toUtf8());
    EXPECT_EQ(request.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.Header("Accept-Language"), c.language);
    EXPECT_FALSE(request.HasHeader("Referer"));
  }
}

// RequestAddress percent-encodes spaces, non-ASCII letters as their UTF-8 bytes (é becomes
// %C3%A9), quotes, angle brackets, braces, bars, carets, backticks, tabs and DEL. It keeps
// existing escapes, query delimiters and the fragment, and trims surrounding spaces and line
// breaks.
TEST(RequestAddress, EncodesWhatMayNotStandInARequestLine) {
  const struct {
    const char* address;
    const char* sent;
  } cases[] = {
      {"http://h/a b.flv", "http://h/a%20b.flv"},
      {"http://h/caf\u00e9/\u6f22.flv", "http://h/caf%C3%A9/%E6%BC%A2.flv"},
      {"http://h/q?x=\"<1>\"&y={a|b}^`", "http://h/q?x=%22%3C1%3E%22&y=%7Ba%7Cb%7D%5E%60"},
      {"http://h/tab\there\x7f", "http://h/tab%09here%7F"},
      // What is encoded already, and what an address may hold, stays.
      {"http://h/a%20b/c.flv?d=1&e=%2F#f", "http://h/a%20b/c.flv?d=1&e=%2F#f"},
      {"  http://h/x.flv \r\n", "http://h/x.flv"},
  };
  for (const auto& c : cases) EXPECT_EQ(RequestAddress(QString::fromUtf8(c.address)), QString::fromUtf8(c.sent)) << c.address;
}

TEST_F(HttpTransferTest, AnAddressWithSpacesAndLettersBeyondAsciiReachesTheSiteEncoded) {
  // The site only serves the encoded path, so the fetch succeeds only if the address is encoded
  // before it is sent.
  site_.Serve(kSite, "/my%20clips/caf%C3%A9.flv", FakeResponse::Page("clip"));
  EXPECT_TRUE(HttpGetToStream(nullptr, Address(QStringLiteral("/my clips/caf\u00e9.flv")), sink_, false));
  EXPECT_EQ(sink_.data(), "clip");
}

// A page fetch gives up on a server that stops sending, so no search or
// resolution waits forever; the caller's own setting wins.
TEST_F(HttpTransferTest, APageFetchGivesUpOnAStalledServer) {
  site_.Serve(kSite, "/stalled", FakeResponse::SlowEndless(std::chrono::hours(1), "start"));
  // The shared timeout is saved and restored afterwards; only EXPECT checks come in between, so
  // the restore runs even when one of them fails.
  const int previous = PageReadTimeout();
  SetPageReadTimeout(200);
  const auto asked = std::chrono::steady_clock::now();
  EXPECT_FALSE(HttpGetToStream(nullptr, Address("/stalled"), sink_, false));
  const auto waited = std::chrono::steady_clock::now() - asked;
  EXPECT_GE(waited, 200ms);
  // The fetch must take at least the 200 ms timeout but nowhere near the hour the server would
  // take.
  EXPECT_LT(waited, 3s);
  EXPECT_EQ(sink_.data(), "start");
  SetPageReadTimeout(previous);
}

}  // namespace
}  // namespace tollimar
