/*
 * Checks how free text naming a video page or embed code is turned into a media address. Each
 * request the resolver sends goes through ProxyThroughFakeSite to FakeSite, which answers only the
 * host and path pairs a test has served. The table-driven test serves each case's pages, resolves
 * the case's text, and checks two things: the address returned, where empty means no result, and
 * how many requests reached the site. PlaylistFixture builds Yahoo playlist chains from
 * NextPlaylist and StreamPlaylist to test the kMaxYahooPlaylists limit and loops. The remaining
 * tests cover the node id query, the caller's client and cookies, and two ways to abort: a
 * per-call check and AbortAllTransfers from another thread.
 */
#include "sites/link_resolution.h"

#include "fixtures/fake_site/fake_site.h"
#include "sites/cookie_store.h"
#include "sites/http_client.h"
#include "sites/transfer_registry.h"

#include "support/test_printers.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace tollimar::sites {
namespace {

using test::FakeResponse;
using test::FakeSite;
using test::ProxyThroughFakeSite;

constexpr char kYouTube[] = "www.youtube.com";
constexpr char kGoogle[] = "video.google.com";
constexpr char kYahoo[] = "video.yahoo.com";
constexpr char kPlaylistPath[] = "/up/yep/process/getPlaylistFOP.php";

// The watch page carries the "video_id" and "t" markers in the exact case and spacing the resolver
// matches, and kMedia is built from exactly those two values. A case that expects kMedia therefore
// proves both values were read from this page.
const QByteArray kWatchPage = R"(<script>var swfArgs = {"video_id": "AbC-12", "l": 212, "t": "vjVQa1PpcFN", "hl": "en"};</script>)";
constexpr char kMedia[] = "http://www.youtube.com/get_video?video_id=AbC-12&t=vjVQa1PpcFN";

QByteArray StreamPlaylist(const char* app, const char* fullPath) {
  QByteArray stream = "<STREAM";
  if (app) stream += QByteArray(" APP=\"") + app + "\"";
  stream += QByteArray(" FULLPATH=\"") + fullPath + "\"/>";
  return "<?xml version=\"1.0\"?><PLAYLIST><SEQUENCE-ITEM TYPE=\"S_STREAM\">" + stream +
         "</SEQUENCE-ITEM></PLAYLIST>";
}

// A playlist whose only item names another playlist; chains and loops are built from these.
QByteArray NextPlaylist(const QString& next) {
  return "<PLAYLIST><SEQUENCE-ITEM TYPE=\"CONTENT_URL\"><NEXT>" + next.toUtf8() + "</NEXT></SEQUENCE-ITEM></PLAYLIST>";
}

struct ServedPage {
  const char* host;
  const char* path;
  QByteArray body;
};

// An empty expected means the resolver must return an empty string. requests counts every request
// the site saw, including requests for paths nobody served: youtube_no_page serves nothing yet
// expects 1.
struct ResolveCase {
  const char* name;
  std::vector<ServedPage> pages;
  QString text;
  QString expected;
  int requests;  // how many requests the resolution sends
};

// Gives each parameter instance its case name in gtest output, so a failing row can be identified.
void PrintTo(const ResolveCase& c, std::ostream* os) { *os << test::CaseLabel(c.name); }

class ResolveDownloadLinkTest : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveDownloadLinkTest, GivesTheMediaAddressOrEmpty) {
  const ResolveCase& c = GetParam();
  FakeSite site;
  ProxyThroughFakeSite proxy(site);
  // Pages are registered before resolution starts, because the resolver fetches synchronously
  // inside ResolveDownloadLink.
  for (const ServedPage& page : c.pages)
    site.Serve(QLatin1String(page.host), QLatin1String(page.path), FakeResponse::Page(page.body));
  HttpClient client;
  EXPECT_EQ(ResolveDownloadLink(&client, c.text), c.expected);
  // The request count separates "nothing found after fetching" from "never fetched". For example,
  // embedded_youtube_without_ampersand expects 0 requests while youtube_no_page expects 1, and
  // both return empty.
  EXPECT_EQ(site.RequestCount(), c.requests);
}

// The id in "/v/AbC-12&hl=..." is followed by "&". The embedded_youtube_without_ampersand case
// shows that without it no id is taken and nothing is fetched.
const QString kEmbedYouTube = QStringLiteral(
    R"(<object width="425" height="344"><param name="movie" value="http://www.youtube.com/v/AbC-12&hl=en&fs=1"></param>
<embed src="http://www.youtube.com/v/AbC-12&hl=en&fs=1" type="application/x-shockwave-flash"></embed></object>)");
// The flashvars carry id and vid. This embed resolves through a single request to the Yahoo
// playlist path, not through a watch page.
const QString kEmbedYahoo = QStringLiteral(
    R"(<OBJECT width="512" height="322"><param name="flashVars" value="id=8765&vid=4321&lang=en-us"></param>
<embed src="http://d.yimg.com/static.video.yahoo.com/yep/YV_YEP.swf" flashvars="id=8765&vid=4321"></embed></OBJECT>)");

// The Google cases show that only the "\x3d"-escaped watch link on the Google page is followed. A
// plain href link ends empty after the one Google request. Text naming no known site comes back
// unchanged, surrounding spaces included, but "<object" text naming no site gives empty. Both
// cases send no request.
INSTANTIATE_TEST_SUITE_P(
    Sites, ResolveDownloadLinkTest,
    ::testing::Values(
        ResolveCase{"youtube_watch_page", {{kYouTube, "/watch", kWatchPage}},
                    QStringLiteral("http://www.youtube.com/watch?v=AbC-12"), QLatin1String(kMedia), 1},
        ResolveCase{"youtube_id_without_token",
                    {{kYouTube, "/watch", R"({"video_id": "AbC-12", "hl": "en"})"}},
                    QStringLiteral("http://www.youtube.com/watch?v=AbC-12"), QString(), 1},
        ResolveCase{"youtube_token_without_id", {{kYouTube, "/watch", R"({"t": "vjVQa1PpcFN"})"}},
                    QStringLiteral("http://www.youtube.com/watch?v=AbC-12"), QString(), 1},
        // The markers are matched in exact case and with their one space.
        ResolveCase{"youtube_markers_other_form",
                    {{kYouTube, "/watch", R"({"VIDEO_ID": "AbC-12", "t":"vjVQa1PpcFN"})"}},
                    QStringLiteral("http://www.youtube.com/watch?v=AbC-12"), QString(), 1},
        ResolveCase{"youtube_no_page", {}, QStringLiteral("http://www.youtube.com/watch?v=gone"), QString(), 1},
        ResolveCase{"google_page_with_escaped_link",
                    {{kGoogle, "/videoplay",
                      R"(<script>var u = 'http://www.youtube.com/watch?v\x3dAbC-12';</script>)"},
                     {kYouTube, "/watch", kWatchPage}},
                    QStringLiteral("http://video.google.com/videoplay?docid=123"), QLatin1String(kMedia), 2},
        ResolveCase{"google_page_without_escaped_link",
                    {{kGoogle, "/videoplay", R"(<a href="http://www.youtube.com/watch?v=AbC-12">)"},
                     {kYouTube, "/watch", kWatchPage}},
                    QStringLiteral("http://video.google.com/videoplay?docid=123"), QString(), 1},
        ResolveCase{"embedded_youtube", {{kYouTube, "/watch", kWatchPage}}, kEmbedYouTube, QLatin1String(kMedia), 1},
        ResolveCase{"embedded_youtube_without_ampersand", {{kYouTube, "/watch", kWatchPage}},
                    QStringLiteral(R"(<object><param value="http://www.youtube.com/v/AbC-12"></object>)"), QString(), 0},
        ResolveCase{"embedded_yahoo", {{kYahoo, kPlaylistPath, StreamPlaylist("http://s.yimg.example/", "a.flv")}},
                    kEmbedYahoo, QStringLiteral("http://s.yimg.example/a.flv"), 1},
        // Naming both sites, the embed code goes to Yahoo alone, even when
        // Yahoo gives nothing and YouTube would have.
        ResolveCase{"embed_naming_both_sites",
                    {{kYouTube, "/watch", kWatchPage}, {kYahoo, kPlaylistPath, "<PLAYLIST/>"}},
                    kEmbedYouTube + QStringLiteral("<!-- id=1& video.yahoo.com -->"), QString(), 1},
        ResolveCase{"embed_naming_no_site", {}, QStringLiteral("<object data=\"http://example.com/x.swf\"></object>"),
                    QString(), 0},
        ResolveCase{"yahoo_watch_page", {{kYahoo, kPlaylistPath, StreamPlaylist("rtmp://x/", "y")}},
                    QStringLiteral("http://video.yahoo.com/watch/111/222"), QStringLiteral("rtmp://x/y"), 1},
        ResolveCase{"yahoo_stream_without_app", {{kYahoo, kPlaylistPath, StreamPlaylist(nullptr, "http://m/v.flv")}},
                    QStringLiteral("http://video.yahoo.com/watch/111/222"), QStringLiteral("http://m/v.flv"), 1},
        ResolveCase{"yahoo_playlist_not_xml", {{kYahoo, kPlaylistPath, "<html>Service unavailable"}},
                    QStringLiteral("http://video.yahoo.com/watch/111/222"), QString(), 1},
        ResolveCase{"direct_link_with_spaces", {}, QStringLiteral("  http://example.com/my clip.avi "),
                    QStringLiteral("  http://example.com/my clip.avi "), 0},
        ResolveCase{"empty_text", {}, QString(), QString(), 0}));

// The proxy is declared after the site, so it is built from a live site and destroyed before it.
struct PlaylistFixture : ::testing::Test {
  FakeSite site;
  ProxyThroughFakeSite proxy{site};

  // Playlist i (from 1) at /pl/i names playlist i + 1; the last one a stream.
  void ServeChain(int length) {
    for (int i = 1; i < length; ++i)
      site.Serve(QLatin1String(kYahoo), QStringLiteral("/pl/%1").arg(i),
                 FakeResponse::Page(NextPlaylist(QStringLiteral("http://video.yahoo.com/pl/%1").arg(i + 1))));
    site.Serve(QLatin1String(kYahoo), QStringLiteral("/pl/%1").arg(length),
               FakeResponse::Page(StreamPlaylist("http://end/", "clip.flv")));
  }
};

TEST_F(PlaylistFixture, ChainIsFollowedToItsEnd) {
  // A chain exactly kMaxYahooPlaylists long still resolves, so the limit counts fetched playlists
  // and includes the last one.
  ServeChain(kMaxYahooPlaylists);
  EXPECT_EQ(ResolveYahooPlaylist(QStringLiteral("http://video.yahoo.com/pl/1")), QStringLiteral("http://end/clip.flv"));
  EXPECT_EQ(site.RequestCount(), kMaxYahooPlaylists);
}

TEST_F(PlaylistFixture, ChainLongerThanTheLimitEndsEmpty) {
  // With one playlist too many, the resolver stops after kMaxYahooPlaylists fetches and returns
  // empty. It never requests the final playlist, which holds the stream.
  ServeChain(kMaxYahooPlaylists + 1);
  EXPECT_EQ(ResolveYahooPlaylist(QStringLiteral("http://video.yahoo.com/pl/1")), QString());
  EXPECT_EQ(site.RequestCount(), kMaxYahooPlaylists);
}

TEST_F(PlaylistFixture, LoopingChainEndsEmpty) {
  site.Serve(QLatin1String(kYahoo), QStringLiteral("/pl/a"),
             FakeResponse::Page(NextPlaylist(QStringLiteral("http://video.yahoo.com/pl/b"))));
  site.Serve(QLatin1String(kYahoo), QStringLiteral("/pl/b"),
             FakeResponse::Page(NextPlaylist(QStringLiteral("http://video.yahoo.com/pl/a"))));
  // a names b and b names a. Two requests, not kMaxYahooPlaylists, show that a playlist already
  // fetched is not fetched again and the result is empty.
  EXPECT_EQ(ResolveYahooPlaylist(QStringLiteral("http://video.yahoo.com/pl/a")), QString());
  EXPECT_EQ(site.RequestCount(), 2);
}

TEST_F(PlaylistFixture, WatchPageAskstheServiceForItsNodeId) {
  site.Serve(QLatin1String(kYahoo), QLatin1String(kPlaylistPath), FakeResponse::Page(StreamPlaylist("a", "b")));
  // A null client still sends requests, since two are expected below. The node_id value is
  // everything after the second segment past "watch", including "?x=1".
  ResolveDownloadLink(nullptr, QStringLiteral("http://video.yahoo.com/watch/111/NoDe9?x=1"));
  // Text with "<object" but no "/object>" is a page address without a node id.
  ResolveDownloadLink(nullptr, QStringLiteral("<object http://video.yahoo.com/watch/111/222"));
  const auto requests = site.RequestsTo(QLatin1String(kYahoo), QLatin1String(kPlaylistPath));
  ASSERT_EQ(requests.size(), 2);
  // The first query shows that the node id is not cut at "?".
  EXPECT_EQ(requests[0].query, QStringLiteral("node_id=NoDe9?x=1"));
  EXPECT_EQ(requests[1].query, QStringLiteral("node_id="));
}

// The match on "watch" ignores case. With only one segment after watch the id is empty, and embed
// text or empty text also gives empty.
TEST(GetYahooNodeId, TakesTheSegmentAfterTheOneAfterWatch) {
  const struct {
    const char* address;
    const char* id;
  } cases[] = {
      {"http://video.yahoo.com/watch/111/222", "222"},
      {"http://video.yahoo.com/WATCH/111/AbC/more", "AbC"},
      {"http://video.yahoo.com/watch/111", ""},
      {"http://video.yahoo.com/network/1/2", "video.yahoo.com"},
      {"<object>http://video.yahoo.com/watch/1/2</object>", ""},
      {"", ""},
  };
  // Streaming the address makes each failure name its row.
  for (const auto& c : cases) EXPECT_EQ(GetYahooNodeId(QString::fromUtf8(c.address)), QString::fromUtf8(c.id)) << c.address;
}

TEST(ResolveYouTubeWatchPage, UsesTheCallersClientAndItsCookies) {
  FakeSite site;
  ProxyThroughFakeSite proxy(site);
  site.Serve(QLatin1String(kYouTube), QStringLiteral("/watch"), FakeResponse::Page(kWatchPage));
  CookieStore cookies;
  // The cookie is stored for the YouTube host, so it reaches the request only if the resolver
  // fetches through this client's CookieManager.
  cookies.AddCookie(QLatin1String(kYouTube), QStringLiteral("is_adult"), QStringLiteral("yes"));
  // cookies is declared before client, so the store outlives the client that points at it.
  HttpClient client;
  client.CookieManager = &cookies;
  EXPECT_EQ(ResolveDownloadLink(&client, QStringLiteral("http://www.youtube.com/watch?v=AbC-12")), QLatin1String(kMedia));
  const auto requests = site.RequestsTo(QLatin1String(kYouTube), QStringLiteral("/watch"));
  ASSERT_EQ(requests.size(), 1);
  EXPECT_EQ(requests[0].Cookie("is_adult"), QByteArray("yes"));
}

TEST(ResolveDownloadLink, AbortCheckEndsBeforeTheNextFetch) {
  FakeSite site;
  ProxyThroughFakeSite proxy(site);
  site.Serve(QLatin1String(kGoogle), QStringLiteral("/videoplay"),
             FakeResponse::Page(R"('http://www.youtube.com/watch?v\x3dAbC-12')"));
  site.Serve(QLatin1String(kYouTube), QStringLiteral("/watch"), FakeResponse::Page(kWatchPage));
  int asked = 0;
  const QString result = ResolveDownloadLink(nullptr, QStringLiteral("http://video.google.com/videoplay?docid=1"),
                                             [&asked] { return ++asked > 1; });
  EXPECT_EQ(result, QString());
  EXPECT_EQ(site.RequestCount(), 1);  // the Google page only
}

TEST(ResolveDownloadLink, AbortAllTransfersEndsARunningFetch) {
  FakeSite site;
  ProxyThroughFakeSite proxy(site);
  // The watch page never finishes, so the runner thread stays blocked in its fetch until it is
  // aborted.
  site.Serve(QLatin1String(kYouTube), QStringLiteral("/watch"), FakeResponse::SlowEndless());
  // A non-empty start value makes the empty result below prove that the resolver returned and gave
  // nothing.
  QString result = QStringLiteral("unset");
  std::thread runner([&] {
    HttpClient client;
    result = ResolveDownloadLink(&client, QStringLiteral("http://www.youtube.com/watch?v=x"));
  });
  // The client is registered before its request goes out.
  const bool arrived = site.WaitForRequests(1);
  // Aborting happens after the request has arrived, which is when the client is already registered
  // and so reachable by AbortAllTransfers.
  AbortAllTransfers();
  // The join comes before any ASSERT: returning early with a joinable std::thread would call
  // std::terminate.
  runner.join();
  ASSERT_TRUE(arrived);
  EXPECT_EQ(result, QString());
  // Zero active transfers shows that the aborted client removed itself from the registry.
  EXPECT_EQ(ActiveTransfers().Count(), 0);
}

}  // namespace
}  // namespace tollimar::sites
