/*
 * Drives the search and browse workers against the fake site. Each test starts a worker, lets
 * WorkerRecorder collect what its callbacks hand over, and pumps the main event loop until Ended
 * arrives. It then compares the delivered pages, page numbers and generations with the requests
 * the site recorded. The cases cover what stops a walk (a repeat, the page limits, no-results
 * text, empty or failed pages), how queries and list addresses are built, and how Stop, Cancel and
 * a gone owner end a worker. The recorder also checks that every callback ran on the main thread.
 */
#include "fake_result_pages.h"
#include "search/browse_worker.h"
#include "search/keyword_search.h"
#include "search/result_page_parser.h"
#include "sites/http_transfer.h"
#include "sites/transfer_registry.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include "support/test_printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>

namespace tollimar::search {
namespace {

using test::FakeResponse;
using test::FakeSite;
using test::ProxyThroughFakeSite;
using test::QueryValue;
using test::RecordedRequest;

// These are the host names the fake site matches requests against.
constexpr char kYouTube[] = "www.youtube.com";
constexpr char kYahooSearch[] = "video.search.yahoo.com";

// What a worker handed over, in order, and on which thread.
class WorkerRecorder {
 public:
  int started = 0;
  int ended = 0;
  // pages, pageNumbers and generations each grow by one entry per PageDelivered call, so index i
  // of all three describes the same page.
  QList<RWebVideoItemList> pages;
  QList<int> pageNumbers;
  QList<int> generations;
  // This flag stays true only while every callback so far has run on the application's main
  // thread.
  bool allOnMainThread = true;

  SearchCallbacks Callbacks() {
    SearchCallbacks callbacks;
    // The lambdas capture this, so the recorder must outlive the last callback of any worker it
    // was handed to.
    callbacks.Started = [this](SearchWorker&) {
      NoteThread();
      ++started;
    };
    callbacks.PageDelivered = [this](const RWebVideoItemList& items, int generation, int page) {
      NoteThread();
      pages.append(items);
      generations.append(generation);
      pageNumbers.append(page);
    };
    callbacks.Ended = [this](SearchWorker&) {
      NoteThread();
      ++ended;
    };
    return callbacks;
  }

  // Runs the event loop until `done` holds; false after 20 seconds.
  template <typename Done>
  static bool Until(Done done) {
    // Events are processed in waits of at most 50 ms. done is therefore checked at least that
    // often, and the 20-second deadline is overshot by little.
    QDeadlineTimer deadline(20000);
    while (!done()) {
      if (deadline.hasExpired()) return false;
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
  }

  bool RunToEnd(SearchWorker& worker) {
    const bool ok = Until([this] { return ended > 0; });
    // Wait is called only after Ended was seen. On a timeout it is skipped, so a stuck worker
    // fails the test instead of hanging it.
    if (ok) worker.Wait();
    return ok;
  }

 private:
  // &= makes a single false permanent, so one callback on another thread fails the whole run.
  void NoteThread() { allOnMainThread &= QThread::currentThread() == QCoreApplication::instance()->thread(); }
};

// Returns the ids of a page in delivery order, for comparing with the served lists.
QStringList Ids(const RWebVideoItemList& items) {
  QStringList ids;
  for (const RWebVideoItem& item : items) ids.append(item.vid);
  return ids;
}

struct WorkerTest : ::testing::Test {
  FakeSite site;
  // proxy is built from site, so the declaration order of site before proxy must stay.
  ProxyThroughFakeSite proxy{site};
  WorkerRecorder recorder;

  // Video-site pages of the search: page n holds the ids `pageIds(n)`.
  template <typename PageIds>
  void ServeYouTube(const char* path, PageIds pageIds) {
    // Search pages are numbered by "page" and browse pages by "p". That number picks the ids
    // through pageIds.
    const char* key = QByteArray(path) == "/results" ? "page" : "p";
    site.Handle(QLatin1String(kYouTube), QLatin1String(path), [pageIds, key](const RecordedRequest& request) {
      // A missing or non-numeric value gives toInt() 0, which is passed to pageIds unchanged.
      return FakeResponse::Page(test::YouTubeResultsPage(pageIds(QueryValue(request, QLatin1String(key)).toInt())));
    });
  }
};

// The repeat check looks at the first video of the page delivered last, not
// of the first page.
TEST_F(WorkerTest, SearchEndsWhenTheSiteRepeatsThePreviousFirstVideo) {
  const struct {
    const char* name;
    QList<QStringList> served;  // page n (from 1) holds served[n - 1]; later pages repeat the last
    int delivered;
    int requests;
  } cases[] = {
      {"second page repeats the first", {{"first", "second"}, {"other", "first"}}, 1, 2},
      {"third page repeats the second",
       {{"a1", "a2"}, {"b1", "b2"}, {"c1", "b1"}}, 2, 3},
  };
  // In the second case page 3 starts with b1, the first video of page 2, which was the page
  // delivered last. The walk ends there: 2 pages delivered from 3 requests. a1 from page 1 never
  // comes back.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    site.ClearRequests();
    WorkerRecorder run;
    const QList<QStringList> served = c.served;
    // std::clamp maps any page past the list to its last entry, so the last page is repeated for
    // ever after.
    ServeYouTube("/results", [served](int page) { return served.at(std::clamp<int>(page, 1, served.size()) - 1); });
    // The generation value 7 must come back unchanged with every delivered page.
    auto worker = TSearchWebVideo::Start(SearchSite::YouTube, "cats", false, 7, run.Callbacks());
    ASSERT_TRUE(run.RunToEnd(*worker));
    EXPECT_EQ(run.started, 1);
    ASSERT_EQ(run.pages.size(), c.delivered);
    for (int i = 0; i < c.delivered; ++i) EXPECT_EQ(Ids(run.pages[i]), c.served[i]);
    EXPECT_EQ(run.generations, QList<int>(c.delivered, 7));
    EXPECT_EQ(run.ended, 1);
    EXPECT_TRUE(run.allOnMainThread);
    // The repeating page is fetched but not delivered, so the site sees one request more than the
    // number of pages.
    EXPECT_EQ(site.RequestCount(), c.requests);
  }
}

TEST_F(WorkerTest, SearchDeliversAtMostFiftyPages) {
  // Every page brings new ids, so only the page limit can stop this search.
  ServeYouTube("/results", [](int page) { return test::NumberedIds(QStringLiteral("p%1_").arg(page), 3); });
  QElapsedTimer timer;
  timer.start();
  auto worker = TSearchWebVideo::Start(SearchSite::YouTube, "cats", true, 1, recorder.Callbacks());
  ASSERT_TRUE(recorder.RunToEnd(*worker));
  // This stores the elapsed time in the test report only and is not checked.
  RecordProperty("fifty_page_search_ms", static_cast<int>(timer.elapsed()));
  ASSERT_EQ(recorder.pages.size(), kMaxSearchPages);
  EXPECT_EQ(recorder.pageNumbers.front(), 1);
  EXPECT_EQ(recorder.pageNumbers.back(), kMaxSearchPages);
  const auto requests = site.Requests();
  // The search fetches one page more than it delivers. Since every page has new ids, only the
  // limit keeps that extra page back.
  ASSERT_EQ(requests.size(), kMaxSearchPages + 1);
  EXPECT_EQ(requests.front().url,
            QStringLiteral("http://www.youtube.com/results?search_query=cats&page=1&safe_search=on"));
}

TEST_F(WorkerTest, SearchEndsOnTheNoResultsTextOrAPageWithoutItemsOrAFailedFetch) {
  const struct {
    const char* name;
    std::function<FakeResponse(int page)> answer;
    int pages;
  } cases[] = {
      {"no results text", [](int page) {
         return FakeResponse::Page(page == 1 ? test::YouTubeResultsPage({"a"})
                                             : QByteArray("<p>No videos found for <b>cats</b></p>"));
       }, 1},
      {"no items", [](int) { return FakeResponse::Page("<html>maintenance</html>"); }, 0},
      {"failed fetch", [](int page) {
         return page <= 2 ? FakeResponse::Page(test::YouTubeResultsPage({QStringLiteral("v%1").arg(page)}))
                          : FakeResponse::Status(500);
       }, 2},
  };
  // A page of items followed by the no-results text gives one page. A first page without items
  // gives none. Two good pages followed by a 500 give two. In every case Ended is reported exactly
  // once.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WorkerRecorder run;
    const auto answer = c.answer;
    site.Handle(QLatin1String(kYouTube), QStringLiteral("/results"), [answer](const RecordedRequest& request) {
      return answer(QueryValue(request, QStringLiteral("page")).toInt());
    });
    auto worker = TSearchWebVideo::Start(SearchSite::YouTube, "x", false, 0, run.Callbacks());
    ASSERT_TRUE(run.RunToEnd(*worker));
    EXPECT_EQ(run.pages.size(), c.pages);
    EXPECT_EQ(run.ended, 1);
  }
}

TEST_F(WorkerTest, SearchThatOnlyGetsEmptyPagesStillEnds) {
  // An empty body has no items and no no-results text. The walk does not stop on it: it asks
  // kMaxSearchPages + 1 times, delivers nothing, and still ends.
  site.Serve(QLatin1String(kYouTube), QStringLiteral("/results"), FakeResponse::Page(QByteArray()));
  auto worker = TSearchWebVideo::Start(SearchSite::YouTube, "x", false, 0, recorder.Callbacks());
  ASSERT_TRUE(recorder.RunToEnd(*worker));
  EXPECT_TRUE(recorder.pages.isEmpty());
  EXPECT_EQ(site.RequestCount(), kMaxSearchPages + 1);
}

TEST_F(WorkerTest, QueryGoesOutEncoded) {
  site.Serve(QLatin1String(kYouTube), QStringLiteral("/results"), FakeResponse::Page("none"));
  for (const QString& words : {QStringLiteral("a b+c"), QStringLiteral("é")}) {
    WorkerRecorder run;
    // Start takes the query already encoded. Here EncodeSearchQuery does the encoding, and the
    // result reaches the site unchanged.
    auto worker = TSearchWebVideo::Start(SearchSite::YouTube, EncodeSearchQuery(words), false, 0, run.Callbacks());
    ASSERT_TRUE(run.RunToEnd(*worker));
  }
  const auto requests = site.Requests();
  // The "none" page has no items, so each search asks exactly once and ends.
  ASSERT_EQ(requests.size(), 2);
  EXPECT_EQ(QueryValue(requests[0], QStringLiteral("search_query")), QStringLiteral("a+b%2Bc"));
  EXPECT_EQ(QueryValue(requests[1], QStringLiteral("search_query")), QStringLiteral("%C3%A9"));
}

TEST_F(WorkerTest, SecondSiteTakesTwentyOfTwentyFiveAndCountsResultsByTwenty) {
  site.Handle(QLatin1String(kYahooSearch), QStringLiteral("/search/video"), [](const RecordedRequest& request) {
    // b is the 1-based offset of the first result, stepping by 20: 1, 21, 41. Offsets past 21 get
    // the no-results text, so pages at b=1 and b=21 arrive and the request at b=41 ends the walk.
    const int first = QueryValue(request, QStringLiteral("b")).toInt();
    if (first > 21) return FakeResponse::Page("<p>We did not find results for <b>x</b></p>");
    return FakeResponse::Page(test::YahooResultsPage(test::NumberedIds(QStringLiteral("b%1_").arg(first), 25)));
  });
  auto worker = TSearchWebVideo::Start(SearchSite::Yahoo, "a+b", true, 3, recorder.Callbacks());
  ASSERT_TRUE(recorder.RunToEnd(*worker));
  ASSERT_EQ(recorder.pages.size(), 2);
  EXPECT_EQ(recorder.pages[0].size(), kYahooItemsPerPage);
  // The second page starts at b21_1. The offset moved by 20 even though the first page held 25
  // items.
  EXPECT_EQ(recorder.pages[1].front().vid, QStringLiteral("b21_1"));
  EXPECT_EQ(recorder.pages[1].front().sitetype, QStringLiteral("yahoo"));
  const auto requests = site.Requests();
  ASSERT_EQ(requests.size(), 3);
  // The words go into the address as given. The format filters, tnr=20 and b=1 are fixed in the
  // first request.
  EXPECT_EQ(requests[0].url, QStringLiteral("http://video.search.yahoo.com/search/video?p=a+b&ei=utf-8&fr=sfp"
                                            "&vf=avi&vf=mpeg&vf=qt&vf=msmedia&vf=realmedia&tnr=20&b=1&vm=r"));
  EXPECT_EQ(QueryValue(requests[2], QStringLiteral("b")), QStringLiteral("41"));
}

TEST_F(WorkerTest, SecondSiteDeliversAtMostFiftyPages) {
  site.Handle(QLatin1String(kYahooSearch), QStringLiteral("/search/video"), [](const RecordedRequest& request) {
    // Each page holds one item whose id is its own offset (1, 21, 41, ...), so no repeat ever
    // stops the walk. The last page at n = kMaxSearchPages has id (n-1)*20+1.
    return FakeResponse::Page(test::YahooResultsPage({QueryValue(request, QStringLiteral("b"))}));
  });
  auto worker = TSearchWebVideo::Start(SearchSite::Yahoo, "x", false, 0, recorder.Callbacks());
  ASSERT_TRUE(recorder.RunToEnd(*worker));
  EXPECT_EQ(recorder.pages.size(), kMaxSearchPages);
  EXPECT_EQ(recorder.pages.back().front().vid, QString::number((kMaxSearchPages - 1) * 20 + 1));
}

TEST_F(WorkerTest, BrowseDeliversAtMostFivePagesPerAddress) {
  ServeYouTube("/browse", [](int page) { return test::NumberedIds(QStringLiteral("p%1_").arg(page), 2); });
  // The third argument of Start is 0 here. Each address then stops at kMaxBrowsePages pages, while
  // the next test's 1 stops at one page.
  const QStringList addresses{BrowseListAddress("mp", "t", "10"), BrowseListAddress("mp", "t", "23")};
  auto worker = TBrowseWebVideo::Start(addresses, 5, 0, recorder.Callbacks());
  ASSERT_TRUE(recorder.RunToEnd(*worker));
  // The ids repeat between the two addresses: the seen items are per address.
  EXPECT_EQ(recorder.pages.size(), 2 * kMaxBrowsePages);
  // The page numbers restart at 1 for the second address.
  EXPECT_EQ(recorder.pageNumbers, (QList<int>{1, 2, 3, 4, 5, 1, 2, 3, 4, 5}));
  const auto requests = site.Requests();
  // Each address costs one request more than its pages. With five pages each, requests[6] is the
  // first page of the second address.
  ASSERT_EQ(requests.size(), 2 * (kMaxBrowsePages + 1));
  EXPECT_EQ(requests[0].url, QStringLiteral("http://www.youtube.com/browse?s=mp&t=t&c=10&cr=US&p=1"));
  // List addresses carry no p. The worker appends &p=n for each page it fetches.
  EXPECT_EQ(requests[6].url, QStringLiteral("http://www.youtube.com/browse?s=mp&t=t&c=23&cr=US&p=1"));
}

TEST_F(WorkerTest, BrowseWithPageLimitOneFetchesOnePage) {
  ServeYouTube("/browse", [](int page) { return test::NumberedIds(QStringLiteral("p%1_").arg(page), 2); });
  auto worker = TBrowseWebVideo::Start({BrowseListAddress("rf", "t", "1")}, 0, 1, recorder.Callbacks());
  ASSERT_TRUE(recorder.RunToEnd(*worker));
  EXPECT_EQ(recorder.pages.size(), 1);
  // With a limit of 1 there is no extra request beyond the one delivered page.
  EXPECT_EQ(site.RequestCount(), 1);
}

TEST_F(WorkerTest, BrowseDeliversPagesWithoutItemsAndStopsAtARepeat) {
  ServeYouTube("/browse", [](int page) {
    // Page 2 is empty but still delivered, and the walk goes on. Page 4 starts with the new id d
    // but also holds b, already seen on page 1, so it is not delivered. That gives three pages
    // from four requests.
    switch (page) {
      case 1: return QStringList{"a", "b"};
      case 2: return QStringList{};
      case 3: return QStringList{"c"};
      default: return QStringList{"d", "b"};
    }
  });
  auto worker = TBrowseWebVideo::Start({BrowseListAddress("rf", "t", "1")}, 0, 0, recorder.Callbacks());
  ASSERT_TRUE(recorder.RunToEnd(*worker));
  ASSERT_EQ(recorder.pages.size(), 3);
  EXPECT_TRUE(recorder.pages[1].isEmpty());
  EXPECT_EQ(site.RequestCount(), 4);
}

TEST_F(WorkerTest, BrowseOfEmptyAnswersStillEnds) {
  // Unlike the empty results page above, an empty body is never delivered. The walk still runs to
  // its cap plus one request and then ends.
  site.Serve(QLatin1String(kYouTube), QStringLiteral("/browse"), FakeResponse::Page(QByteArray()));
  auto worker = TBrowseWebVideo::Start({BrowseListAddress("rf", "t", "1")}, 0, 0, recorder.Callbacks());
  ASSERT_TRUE(recorder.RunToEnd(*worker));
  EXPECT_TRUE(recorder.pages.isEmpty());
  EXPECT_EQ(site.RequestCount(), kMaxBrowsePages + 1);
}

TEST_F(WorkerTest, StopDuringAFetchLetsItFinishAndDeliversNothingMore) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  // The handler holds its answer until release, so the Stop lands while the fetch is open. The
  // 20-second cap keeps a failed test from blocking the fake site for ever.
  site.Handle(QLatin1String(kYouTube), QStringLiteral("/results"), [released](const RecordedRequest&) {
    released.wait_for(std::chrono::seconds(20));
    return FakeResponse::Page(test::YouTubeResultsPage({"a"}));
  });
  auto worker = TSearchWebVideo::Start(SearchSite::YouTube, "x", false, 0, recorder.Callbacks());
  ASSERT_TRUE(WorkerRecorder::Until([&] { return recorder.started == 1; }));
  ASSERT_TRUE(site.WaitForRequests(1));
  // After the Stop, the held answer with item "a" still arrives, but it is not delivered and no
  // second page is asked for.
  worker->Stop();
  release.set_value();
  ASSERT_TRUE(recorder.RunToEnd(*worker));
  EXPECT_TRUE(recorder.pages.isEmpty());
  EXPECT_EQ(recorder.ended, 1);
  EXPECT_EQ(site.RequestCount(), 1);
}

TEST_F(WorkerTest, WorkerDroppedByTheWindowStillEndsAndReportsTheEnd) {
  ServeYouTube("/results", [](int) { return QStringList{"same"}; });
  {
    auto worker = TSearchWebVideo::Start(SearchSite::YouTube, "x", false, 0, recorder.Callbacks());
    // The handle is dropped right after Stop. Ended still reaches the recorder, which outlives
    // this block.
    worker->Stop();
  }  // the window forgets the worker at once
  ASSERT_TRUE(WorkerRecorder::Until([&] { return recorder.ended == 1; }));
  EXPECT_TRUE(recorder.pages.isEmpty());
}

// Cancel reaches the one worker's transfer through its stop token: it ends
// within a second, while another search and a registered download go on.
TEST_F(WorkerTest, CancelEndsOneWorkerWithinASecondAndLeavesOtherTransfersAlone) {
  // Both the search pages and the media file trickle for ever, so only a cancel or an abort can
  // end them.
  site.Serve(QLatin1String(kYouTube), QStringLiteral("/results"), FakeResponse::SlowEndless());
  site.Serve(QStringLiteral("media.example"), QStringLiteral("/clip.flv"), FakeResponse::SlowEndless());
  WorkerRecorder other;
  auto cancelled = TSearchWebVideo::Start(SearchSite::YouTube, "x", false, 0, recorder.Callbacks());
  auto going = TSearchWebVideo::Start(SearchSite::YouTube, "y", false, 0, other.Callbacks());
  // This download runs on its own thread, outside both workers.
  std::future<bool> download = std::async(std::launch::async, [] {
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    return HttpGetToStream(nullptr, QStringLiteral("http://media.example/clip.flv"), sink, true);
  });
  ASSERT_TRUE(WorkerRecorder::Until([&] { return recorder.started == 1 && other.started == 1; }));
  // Three requests mean both searches and the download are in flight before the cancel.
  ASSERT_TRUE(site.WaitForRequests(3));

  const auto asked = std::chrono::steady_clock::now();
  cancelled->Cancel();
  ASSERT_TRUE(recorder.RunToEnd(*cancelled));
  EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(1));
  EXPECT_TRUE(recorder.pages.isEmpty());
  // The download is still running 300 ms after the cancel.
  EXPECT_EQ(download.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
  // One more round of events, so that an Ended wrongly posted by the other worker would show up.
  QCoreApplication::processEvents();
  EXPECT_EQ(other.ended, 0) << "the other search was broken off";

  going->Cancel();
  ASSERT_TRUE(other.RunToEnd(*going));
  // The remaining search is cancelled first. AbortAllTransfers then ends the download, which
  // reports false.
  AbortAllTransfers();
  EXPECT_FALSE(download.get());
}

// Nothing is handed to an owner that is gone, and the worker still ends.
TEST_F(WorkerTest, AWorkerOfAGoneOwnerHandsNothingOver) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  site.Handle(QLatin1String(kYouTube), QStringLiteral("/results"), [released](const RecordedRequest&) {
    released.wait_for(std::chrono::seconds(20));
    return FakeResponse::Page(test::YouTubeResultsPage({"a"}));
  });
  // The worker gets the owner's token. Resetting owner while the fetch is held makes the owner
  // gone before the page could be handed over.
  auto owner = std::make_unique<Lifetime>();
  auto worker = TSearchWebVideo::Start(SearchSite::YouTube, "x", false, 0, recorder.Callbacks(), MainThreadDispatcher(),
                                       owner->Token());
  ASSERT_TRUE(WorkerRecorder::Until([&] { return recorder.started == 1; }));
  ASSERT_TRUE(site.WaitForRequests(1));
  owner.reset();
  release.set_value();
  worker->Wait();
  QCoreApplication::processEvents();
  EXPECT_TRUE(recorder.pages.isEmpty());
  // Once the owner is gone, not even Ended is handed over, yet Wait still returns because the
  // worker itself ends.
  EXPECT_EQ(recorder.ended, 0);
}

TEST(BrowseListAddresses, CategoryAllWalksEveryCategoryInTableOrder) {
  // An empty category means every category. That gives one address per VideoCategories entry in
  // table order, the first with c=2 and the last with c=19.
  const QStringList all = BrowseListAddresses("mp", "w", QString());
  ASSERT_EQ(all.size(), VideoCategories().size());
  EXPECT_EQ(all.front(), QStringLiteral("http://www.youtube.com/browse?s=mp&t=w&c=2&cr=US"));
  EXPECT_EQ(all.back(), QStringLiteral("http://www.youtube.com/browse?s=mp&t=w&c=19&cr=US"));
  EXPECT_EQ(BrowseListAddresses("mp", "w", "10"), QStringList{"http://www.youtube.com/browse?s=mp&t=w&c=10&cr=US"});
}

}  // namespace
}  // namespace tollimar::search
