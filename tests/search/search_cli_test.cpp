// The search, browse, resolve and classify commands of tollimar-cli against
// the fake site.

#include "fake_result_pages.h"
#include "support/cli_process.h"
#include "support/temp_home.h"

#include <QJsonObject>
#include <QProcess>
#include "support/test_printers.h"

#include <gtest/gtest.h>

namespace {

using tollimar::test::FakeResponse;
using tollimar::test::FakeSite;
using tollimar::test::ProxyThroughFakeSite;
using tollimar::test::RecordedRequest;

using tollimar::test::CliRun;
using tollimar::test::RunCli;

// The proxy is built from site, so site must stay declared first, because members are constructed
// in declaration order.
struct CliTest : ::testing::Test {
  FakeSite site;
  ProxyThroughFakeSite proxy{site};
};

TEST_F(CliTest, SearchPrintsEveryItemOfBothSitesWithItsSlotsAndPage) {
  site.Handle(QStringLiteral("www.youtube.com"), QStringLiteral("/results"), [](const RecordedRequest& request) {
    // Only page 1 has entries. Every later page carries the no-results text, which ends the walk
    // of that site.
    const bool first = tollimar::test::QueryValue(request, QStringLiteral("page")) == QLatin1String("1");
    return FakeResponse::Page(first ? tollimar::test::YouTubeResultsPage({"y1", "y2"}) : QByteArray("No videos found for"));
  });
  site.Handle(QStringLiteral("video.search.yahoo.com"), QStringLiteral("/search/video"), [](const RecordedRequest& request) {
    // The second site pages by result offset in "b", so b=1 is its first page.
    const bool first = tollimar::test::QueryValue(request, QStringLiteral("b")) == QLatin1String("1");
    return FakeResponse::Page(first ? tollimar::test::YahooResultsPage({"h1"}) : QByteArray("We did not find results for"));
  });
  const CliRun run = RunCli({"--json", "search", "grey", "cats", "--safe"});
  EXPECT_EQ(run.exitCode, 0);
  // Two items come from the first site and one from the second.
  ASSERT_EQ(run.json.size(), 3) << run.out.toStdString();
  int youtube = 0;
  for (const QJsonObject& item : run.json) {
    // Every printed item has 17 fields, and the page number is one of them.
    EXPECT_EQ(item.size(), 17);
    EXPECT_EQ(item.value("page").toInt(), 1);
    if (item.value("sitetype").toString() == QLatin1String("youtube")) {
      ++youtube;
      EXPECT_TRUE(item.value("fileurl").toString().startsWith("http://www.youtube.com/watch?v=y"));
    }
  }
  EXPECT_EQ(youtube, 2);
  const auto requests = site.RequestsTo(QStringLiteral("www.youtube.com"), QStringLiteral("/results"));
  ASSERT_FALSE(requests.isEmpty());
  // The words are joined with +, pages count from 1, and --safe adds safe_search=on.
  EXPECT_EQ(requests[0].url,
            QStringLiteral("http://www.youtube.com/results?search_query=grey+cats&page=1&safe_search=on"));
}

TEST_F(CliTest, SearchOfOneSiteWithoutResultsExitsOne) {
  site.Serve(QStringLiteral("video.search.yahoo.com"), QStringLiteral("/search/video"),
             FakeResponse::Page("We did not find results for"));
  // With --site yahoo only that site is asked, and only once. A search that finds nothing exits
  // with 1.
  const CliRun run = RunCli({"search", "zzz", "--site", "yahoo"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(site.RequestCount(), 1);
}

TEST_F(CliTest, BrowseBuildsTheListAddressesOfTheChosenNames) {
  site.Handle(QStringLiteral("www.youtube.com"), QStringLiteral("/browse"), [](const RecordedRequest& request) {
    const QString page = tollimar::test::QueryValue(request, QStringLiteral("p"));
    const QString category = tollimar::test::QueryValue(request, QStringLiteral("c"));
    // Each page answers with one item whose id names the category and page asked for. For example,
    // c=10 and p=2 give the id c10p2, so the output shows which addresses were fetched.
    return FakeResponse::Page(tollimar::test::YouTubeResultsPage({QStringLiteral("c%1p%2").arg(category, page)}));
  });
  const CliRun one = RunCli({"--json", "browse", "--list", "Most Viewed", "--time", "This Week", "--category",
                             "Music", "--pages", "2"});
  EXPECT_EQ(one.exitCode, 0);
  ASSERT_EQ(one.json.size(), 2);
  // With --pages 2 the second item comes from page 2 of category 10.
  EXPECT_EQ(one.json[1].value("vid").toString(), QStringLiteral("c10p2"));
  EXPECT_EQ(one.json[1].value("page").toInt(), 2);
  // "Most Viewed", "This Week" and "Music" become s=mp, t=w and c=10, the country is always US,
  // and p counts pages from 1.
  EXPECT_EQ(site.Requests().front().url, QStringLiteral("http://www.youtube.com/browse?s=mp&t=w&c=10&cr=US&p=1"));

  site.ClearRequests();
  const CliRun all = RunCli({"--json", "browse", "--list", "Featured", "--pages", "1"});
  EXPECT_EQ(all.exitCode, 0);
  // Without --category every category is walked, one page each. That gives 15 items, the first
  // from category 2 and the last from category 19.
  ASSERT_EQ(all.json.size(), 15);
  EXPECT_EQ(all.json.front().value("vid").toString(), QStringLiteral("c2p1"));
  EXPECT_EQ(all.json.back().value("vid").toString(), QStringLiteral("c19p1"));
}

TEST_F(CliTest, BrowseRefusesUnknownNames) {
  // A missing --list, an unknown list or category, and a negative page count are each refused with
  // exit code 2. No request reaches the site in any of these cases.
  for (const QStringList& args : {QStringList{"browse"}, QStringList{"browse", "--list", "Nope"},
                                  QStringList{"browse", "--list", "Featured", "--category", "Cooking"},
                                  QStringList{"browse", "--list", "Featured", "--pages", "-1"}})
    EXPECT_EQ(RunCli(args).exitCode, 2) << args.join(' ').toStdString();
  EXPECT_EQ(site.RequestCount(), 0);
}

TEST_F(CliTest, ResolvePrintsTheMediaAddressOrExitsOne) {
  // The watch page answers with video_id and t, and the media address get_video?video_id=abc&t=tok
  // is built from those two values.
  site.Serve(QStringLiteral("www.youtube.com"), QStringLiteral("/watch"),
             FakeResponse::Page(R"({"video_id": "abc", "t": "tok"})"));
  const CliRun found = RunCli({"--json", "resolve", "http://www.youtube.com/watch?v=abc"});
  EXPECT_EQ(found.exitCode, 0);
  ASSERT_EQ(found.json.size(), 1);
  EXPECT_EQ(found.json[0].value("MediaUrl").toString(),
            QStringLiteral("http://www.youtube.com/get_video?video_id=abc&t=tok"));

  // No handler is set for this address. The run exits 1 and prints nothing.
  const CliRun missing = RunCli({"resolve", "http://video.google.com/videoplay?docid=1"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_TRUE(missing.out.isEmpty());
}

TEST_F(CliTest, ResolveWithAnAccountSignsInConfirmsAgeAndFetchesWithTheCookies) {
  tollimar::test::TempHome home;
  site.Serve(QStringLiteral("www.youtube.com"), QStringLiteral("/signup"),
             FakeResponse::Redirect("http://www.youtube.com/index", 303).WithCookie("LOGIN_INFO=in; path=/"));
  site.Serve(QStringLiteral("www.youtube.com"), QStringLiteral("/verify_age"),
             FakeResponse::Page("ok").WithCookie("is_adult=1; path=/"));
  site.Handle(QStringLiteral("www.youtube.com"), QStringLiteral("/watch"), [](const RecordedRequest& request) {
    // The video is given only when both cookies come back: the one from the sign-in redirect and
    // the one from the age check.
    const bool allowed = request.Cookie("LOGIN_INFO") == "in" && request.Cookie("is_adult") == "1";
    return FakeResponse::Page(allowed ? R"({"video_id": "adult", "t": "tok"})" : "<p>Sign in to confirm your age</p>");
  });
  const CliRun run = RunCli({"resolve", "http://www.youtube.com/watch?v=adult", "--user", "joe", "--password", "pw"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out.trimmed(), QStringLiteral("http://www.youtube.com/get_video?video_id=adult&t=tok"));
  // Without an account the watch page answers with the age notice, so the run exits 1.
  EXPECT_EQ(RunCli({"resolve", "http://www.youtube.com/watch?v=adult"}).exitCode, 1);

  // This sign-in answer carries neither the redirect nor the cookie.
  site.Serve(QStringLiteral("www.youtube.com"), QStringLiteral("/signup"), FakeResponse::Page("wrong password"));
  site.ClearRequests();
  EXPECT_EQ(RunCli({"resolve", "http://www.youtube.com/watch?v=adult", "--user", "joe", "--password", "no"}).exitCode, 1);
  // A failed sign-in exits 1 before the watch page is ever asked for.
  EXPECT_TRUE(site.RequestsTo(QStringLiteral("www.youtube.com"), QStringLiteral("/watch")).isEmpty());
}

TEST_F(CliTest, InterruptedSearchAbortsItsFetchAndExits130) {
  // The endless slow answer keeps the fetch open, so the process is still inside the fetch when
  // the signal arrives.
  site.Serve(QStringLiteral("www.youtube.com"), QStringLiteral("/results"), FakeResponse::SlowEndless());
  QProcess process;
  tollimar::test::StartCli(process, {"search", "cats", "--site", "youtube"});
  // The test waits until the request has reached the site, so that terminate lands during the
  // fetch and not before it.
  ASSERT_TRUE(site.WaitForRequests(1));
  process.terminate();  // SIGTERM, handled as an interrupt
  ASSERT_TRUE(process.waitForFinished(10000));
  // 130 is the usual interrupt exit code: 128 plus the number of SIGINT.
  EXPECT_EQ(process.exitCode(), 130);
}

// Runs without the fake site.
TEST(ClassifyCli, PrintsTheKindAndFileName) {
  const CliRun run = RunCli({"--json", "classify", "http://www.youtube.com/watch?v=ab-cd"});
  EXPECT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.json.size(), 1);
  const QJsonObject info = run.json[0];
  EXPECT_EQ(info.value("Kind").toString(), QStringLiteral("vsYouTube"));
  // The id stops at '-', so "ab-cd" gives "ab". The file name is yt_ plus the id plus the .flv
  // source extension.
  EXPECT_EQ(info.value("VideoId").toString(), QStringLiteral("ab"));
  EXPECT_EQ(info.value("FileName").toString(), QStringLiteral("yt_ab.flv"));
  EXPECT_EQ(info.value("SourceExt").toString(), QStringLiteral(".flv"));
  EXPECT_TRUE(info.value("ConvertAllowed").toBool());
  EXPECT_EQ(info.value("DisplayText").toString(), QStringLiteral("File is video from Youtube"));
}

}  // namespace
