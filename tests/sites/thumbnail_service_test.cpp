/*
 * Checks ThumbnailService and its per-owner front end ThumbnailRequests. Pictures are fetched from
 * i.ytimg.com, which FakeSite serves. Each fetch ends in a ThumbnailFetched that carries the data,
 * or nothing, together with the caller's row, tag, column and generation. Deliveries are posted to
 * the user-interface thread, so the tests pump Qt events with Until, and the fixture's Recorder
 * notes each delivery and whether it ran on that thread. The tests cover redirects and missing
 * pictures, the cap on concurrent fetches, the read time-out, cancellation by generation or owner,
 * and reading the placeholder picture.
 */
#include "sites/thumbnail_service.h"

#include "fixtures/fake_site/fake_site.h"
#include "sites/http_transfer.h"
#include "support/file_bytes.h"
#include "support/test_printers.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tollimar {
namespace {

using test::FakeResponse;
using test::FakeSite;
using test::RecordedRequest;
using namespace std::chrono_literals;

const QString kHost = QStringLiteral("i.ytimg.com");

QString Picture(const QString& path) { return QStringLiteral("http://i.ytimg.com") + path; }

// Runs the event loop until `done` holds; false after `timeout`.
template <typename Done>
bool Until(Done done, std::chrono::milliseconds timeout = 10s) {
  QDeadlineTimer deadline(timeout);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    // Each pass blocks for at most 20 ms waiting for events, so done and the deadline are checked
    // at least that often.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  }
  return true;
}

class ThumbnailServiceTest : public ::testing::Test {
 protected:
  ThumbnailServiceTest() {
    site_.Serve(kHost, "/a.jpg", FakeResponse::Page("JPEG a", "image/jpeg"));
    // This picture never completes within any wait here, so it is used for the time-out and
    // cancellation tests.
    site_.Serve(kHost, "/stalled.jpg", FakeResponse::SlowEndless(1h, "JPEG start"));
  }

  // Records what reaches the user-interface thread.
  ThumbnailDelivery Recorder() {
    return [this](const ThumbnailFetched& fetched) {
      // The &= makes a single delivery from another thread leave the flag false for the rest of
      // the test.
      onMainThread_ &= QThread::currentThread() == QCoreApplication::instance()->thread();
      delivered_.push_back(fetched);
    };
  }

  FakeSite site_;
  test::ProxyThroughFakeSite proxy_{site_};
  std::vector<ThumbnailFetched> delivered_;
  bool onMainThread_ = true;
};

TEST_F(ThumbnailServiceTest, DeliversThePictureOrNothingWithTheCallersValues) {
  site_.Serve(kHost, "/moved.jpg", FakeResponse::Redirect(Picture("/a.jpg")));
  const struct {
    const char* path;
    QByteArray data;
  } cases[] = {{"/a.jpg", "JPEG a"}, {"/moved.jpg", "JPEG a"}, {"/missing.jpg", ""}};
  ThumbnailService service;
  ThumbnailRequests requests(service);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    delivered_.clear();
    // The four values 3, 7, 2 and 5 are all different, so any swap of row, tag, column or
    // generation would fail a check below.
    requests.Fetch(Picture(QLatin1String(c.path)), 3, 7, 2, 5, Recorder());
    ASSERT_TRUE(Until([&] { return !delivered_.empty(); }));
    EXPECT_EQ(delivered_[0].data, c.data);
    EXPECT_EQ(delivered_[0].row, 3);
    EXPECT_EQ(delivered_[0].tag, 7);
    EXPECT_EQ(delivered_[0].column, 2);
    EXPECT_EQ(delivered_[0].generation, 5);
  }
  EXPECT_TRUE(onMainThread_);
}

// However many rows ask, only a handful of fetches run at once; the rest
// wait their turn and all arrive.
TEST_F(ThumbnailServiceTest, RunsAtMostAHandfulOfFetchesAtOnce) {
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;
  int running = 0;
  int most = 0;
  // Each request blocks until open and records the peak number of requests held at once in most.
  // The 10 s wait bounds the test if open is never set.
  site_.Handle(kHost, "/gated.jpg", [&](const RecordedRequest&) {
    std::unique_lock lock(mutex);
    most = std::max(most, ++running);
    changed.wait_for(lock, 10s, [&] { return open; });
    --running;
    return FakeResponse::Page("JPEG", "image/jpeg");
  });
  constexpr int kRows = 12;
  // The second argument caps concurrent fetches at 3.
  ThumbnailService service(MainThreadDispatcher(), 3);
  ThumbnailRequests requests(service);
  for (int row = 0; row < kRows; ++row) requests.Fetch(Picture("/gated.jpg"), row, 0, 0, 1, Recorder());
  ASSERT_TRUE(site_.WaitForRequests(3));
  // Pending counts queued and running fetches together, so it is 12 while only 3 requests have
  // reached the site.
  EXPECT_FALSE(site_.WaitForRequests(4, 300ms)) << "a fourth fetch started while three were running";
  EXPECT_EQ(service.Pending(), kRows);
  {
    std::lock_guard lock(mutex);
    open = true;
  }
  changed.notify_all();
  ASSERT_TRUE(Until([&] { return delivered_.size() == kRows; }));
  // The lock is held while reading most, because handler threads wrote it under the same mutex.
  std::lock_guard lock(mutex);
  EXPECT_EQ(most, 3);
  EXPECT_EQ(service.Pending(), 0);
}

TEST_F(ThumbnailServiceTest, AStalledFetchGivesUpAfterTheReadTimeOut) {
  const int previous = PageReadTimeout();
  // The 3 s bound below shows that the shortened global read time-out applies to thumbnail
  // fetches.
  SetPageReadTimeout(200);
  ThumbnailService service;
  ThumbnailRequests requests(service);
  const auto asked = std::chrono::steady_clock::now();
  requests.Fetch(Picture("/stalled.jpg"), 1, 0, 0, 1, Recorder());
  ASSERT_TRUE(Until([&] { return !delivered_.empty(); }, 5s));
  EXPECT_LT(std::chrono::steady_clock::now() - asked, 3s);
  EXPECT_TRUE(delivered_[0].data.isEmpty()) << "a broken-off picture is no picture";
  SetPageReadTimeout(previous);
}

// A new search cancels the fetches of the old one in its window only; a
// window that closes cancels its own; cancelled fetches end within a second
// and never arrive.
TEST_F(ThumbnailServiceTest, CancelReachesOneOwnersFetchesOrOneGeneration) {
  ThumbnailService service;
  ThumbnailRequests first(service);
  ThumbnailRequests second(service);
  first.Fetch(Picture("/stalled.jpg"), 1, 0, 0, 1, Recorder());
  first.Fetch(Picture("/stalled.jpg"), 2, 0, 0, 1, Recorder());
  second.Fetch(Picture("/stalled.jpg"), 3, 0, 0, 1, Recorder());
  ASSERT_TRUE(site_.WaitForRequests(3));

  // KeepOnly(2) cancels first's generation-1 rows 1 and 2 but not second's row 3. Pending 1 then
  // means only row 3 is left and row 4 arrived.
  first.KeepOnly(2);
  first.Fetch(Picture("/a.jpg"), 4, 0, 0, 2, Recorder());
  const auto cancelled = std::chrono::steady_clock::now();
  ASSERT_TRUE(Until([&] { return service.Pending() == 1 && delivered_.size() == 1; }, 5s));
  EXPECT_LT(std::chrono::steady_clock::now() - cancelled, 1s);
  EXPECT_EQ(delivered_[0].row, 4);

  {
    // This owner is destroyed after its request reached the site, so its delivery must be dropped
    // and never reach Recorder.
    ThumbnailRequests closing(service);
    closing.Fetch(Picture("/a.jpg"), 5, 0, 0, 1, Recorder());
    ASSERT_TRUE(site_.WaitForRequests(5));
    // Gone before the user-interface thread got to the delivery.
  }
  second.Cancel();
  ASSERT_TRUE(Until([&] { return service.Pending() == 0; }, 1s));
  // This flushes any late posted delivery, so a dropped one would show up in the count below.
  QCoreApplication::processEvents();
  ASSERT_EQ(delivered_.size(), 1u);
}

TEST(ThumbnailPlaceholder, IsTheProgramsPictureOrNone) {
  // ReadPlaceholder is given a folder ending in "/" and reads VideoImg.jpg from it. A folder
  // without that file gives empty bytes.
  QTemporaryDir with;
  test::WriteAll(with.filePath(QStringLiteral("VideoImg.jpg")), "placeholder JPEG");
  QTemporaryDir without;
  const struct {
    const char* name;
    QString folder;
    QByteArray expected;
  } cases[] = {
      {"present", with.path() + QLatin1Char('/'), "placeholder JPEG"},
      {"missing", without.path() + QLatin1Char('/'), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ThumbnailService::ReadPlaceholder(c.folder), c.expected) << c.name;
}

}  // namespace
}  // namespace tollimar
