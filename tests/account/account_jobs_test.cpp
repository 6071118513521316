/*
 * Tests the account jobs. Each runs a site operation as a job, and its answer must come back on
 * the user-interface thread. Answer collects one answer and runs a local event loop until it
 * arrives or times out; that loop is what lets queued results be delivered while the test waits.
 * The fixture starts signed in and lends the jobs a store it keeps. The tests cover cancelling
 * stalled requests, a cancel that spares another job, and each operation's success or failure.
 */
#include "account/account_jobs.h"

#include "fixture_file.h"
#include "platform/ui_dispatcher.h"
#include "site_test_base.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <functional>
#include <future>
#include <optional>

namespace tollimar::account {
namespace {

using namespace test;

// The answer of one job as the user-interface thread receives it.
struct Answer {
  std::optional<Result> status;
  bool onUiThread = false;
  QEventLoop loop;

  void Take(Result result) {
    // Compares the calling thread with the application's main thread.
    onUiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    status.emplace(std::move(result));
    // If Take runs before Await, status is already set and Await does not enter the loop.
    loop.quit();
  }
  ResultReceiver Receiver() {
    return [this](Result result) { Take(std::move(result)); };
  }
  template <typename T>
  std::function<void(Outcome<T>)> ReceiverOf(std::optional<T>* value = nullptr) {
    // The value is kept only on success and only when a place for it was given; only the status is
    // recorded.
    return [this, value](Outcome<T> outcome) {
      if (value && outcome) value->emplace(outcome.Value());
      Take(outcome.Status());
    };
  }
  // Runs the event loop until the answer came, at most timeout_ms.
  bool Await(int timeout_ms = 5000) {
    if (!status) {
      // A missing answer ends the loop after timeout_ms, so the test fails instead of hanging.
      QTimer::singleShot(timeout_ms, &loop, &QEventLoop::quit);
      loop.exec();
    }
    return status.has_value();
  }
  QString Error() const { return status ? status->Error() : QStringLiteral("(no answer)"); }
};

class AccountJobs : public SiteTest {
 public:
  AccountJobs() { SignedIn(); }

  UiDispatcher& ui() { return MainThreadDispatcher(); }
  LifetimeToken owner() { return Lifetime::Of(&owner_); }

  // The test's signed-in store, shared with the jobs.
  AccountStorePtr Store() { return AccountStorePtr(&store_, [](CookieStore*) {}); }

  // Only the id and an already encoded page token, which is what edit and delete read from a row.
  static RWebVideoItem Row(const char* id) {
    RWebVideoItem row;
    row.vid = QLatin1String(id);
    row.PageToken = QStringLiteral("tok%3D");
    return row;
  }

  QObject owner_;
};

// GETs get the page; any other method hangs, so the operation stalls at its post.
tollimar::test::FakeHandler PageForGetStalledPost(QByteArray page) {
  return [page](const RecordedRequest& request) {
    return request.method == "GET" ? FakeResponse::Page(page) : FakeResponse::SlowEndless();
  };
}

TEST_F(AccountJobs, ACancelEndsAStalledOperationWithinASecond) {
  struct Case {
    const char* name;
    // The test waits for this many requests, so the cancel lands while the last one is in flight.
    int requests;  // the stalled one is the last the operation makes
    std::function<void(FakeSite&)> stall;
    std::function<std::unique_ptr<Job>(AccountJobs&, Answer&)> start;
  };
  const Case cases[] = {
      {"sign-in", 1, [](FakeSite& s) { s.Serve(kMainHost, "/signup", FakeResponse::SlowEndless()); },
       [](AccountJobs& t, Answer& a) {
         return StartSignIn(t.ui(), t.owner(), t.Store(), QStringLiteral("joe"), QStringLiteral("pw"), a.Receiver());
       }},
      {"list", 1, [](FakeSite& s) { s.Serve(kMainHost, "/my_videos", FakeResponse::SlowEndless()); },
       [](AccountJobs& t, Answer& a) {
         return StartLoadMyVideos(t.ui(), t.owner(), t.Store(), a.ReceiverOf<RWebVideoItemList>());
       }},
      {"list behind a redirect", 2,
       [](FakeSite& s) {
         // The redirect is followed, so the cancel must also reach the second, followed request.
         s.Serve(kMainHost, "/my_videos", FakeResponse::Redirect(QStringLiteral("/moved_list")));
         s.Serve(kMainHost, "/moved_list", FakeResponse::SlowEndless());
       },
       [](AccountJobs& t, Answer& a) {
         return StartLoadMyVideos(t.ui(), t.owner(), t.Store(), a.ReceiverOf<RWebVideoItemList>());
       }},
      {"edit page", 1, [](FakeSite& s) { s.Serve(kMainHost, "/my_videos_edit2", FakeResponse::SlowEndless()); },
       [](AccountJobs& t, Answer& a) {
         return StartOpenVideoEdit(t.ui(), t.owner(), t.Store(), Row("vidB"),
                                   a.ReceiverOf<RYoutubeUploadParameter>());
       }},
      {"edit post", 1, [](FakeSite& s) { s.Handle(kMainHost, "/my_videos_edit2", PageForGetStalledPost("edit")); },
       [](AccountJobs& t, Answer& a) {
         RYoutubeUploadParameter record;
         SetDefaultUploadParameter(record);
         return StartSendVideoEdit(t.ui(), t.owner(), t.Store(), record, record, a.Receiver());
       }},
      {"delete", 1, [](FakeSite& s) { s.Serve(kMainHost, "/video_ajax", FakeResponse::SlowEndless()); },
       [](AccountJobs& t, Answer& a) {
         return StartDeleteVideos(t.ui(), t.owner(), t.Store(), {Row("vidA"), Row("vidB")}, a.Receiver());
       }},
      {"password page", 1, [](FakeSite& s) { s.Serve(kMainHost, "/account_manage", FakeResponse::SlowEndless()); },
       [](AccountJobs& t, Answer& a) {
         return StartChangePassword(t.ui(), t.owner(), t.Store(), QStringLiteral("joe"), QStringLiteral("old"),
                                    QStringLiteral("new"), a.Receiver());
       }},
      {"password post", 2,
       [](FakeSite& s) {
         s.Handle(kMainHost, "/account_manage", PageForGetStalledPost(R"(<input name="session_token" value="s1">)"));
       },
       [](AccountJobs& t, Answer& a) {
         return StartChangePassword(t.ui(), t.owner(), t.Store(), QStringLiteral("joe"), QStringLiteral("old"),
                                    QStringLiteral("new"), a.Receiver());
       }},
  };
  for (const Case& c : cases) {
    site_.ClearRequests();
    c.stall(site_);
    Answer answer;
    const auto job = c.start(*this, answer);
    // The stalled request has reached the site before Cancel, so the cancel interrupts it in
    // flight.
    ASSERT_TRUE(site_.WaitForRequests(c.requests)) << c.name;
    QElapsedTimer clock;
    clock.start();
    job->Cancel();
    ASSERT_TRUE(answer.Await()) << c.name;
    // The answer must come within a second of Cancel, carry the cancel message and arrive on the
    // UI thread.
    EXPECT_LT(clock.elapsed(), 1000) << c.name;
    EXPECT_EQ(answer.Error(), QLatin1String(CancelledMessage)) << c.name;
    EXPECT_TRUE(answer.onUiThread) << c.name;
  }
}

// Two list fetches on different stores. The first one's request hangs; the second's is held until
// the first is cancelled, then must finish with all four rows.
TEST_F(AccountJobs, CancellingOneListFetchLeavesAnotherRunning) {
  auto other = std::make_shared<CookieStore>();
  other->AddCookie(kMainHost, QStringLiteral("LOGIN_INFO"), QStringLiteral("other"));
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  const QByteArray page = FixturePage(QStringLiteral("my_videos.html")).toUtf8();
  site_.Handle(kMainHost, "/my_videos", [released, page](const RecordedRequest& request) {
    // The two requests are told apart by the LOGIN_INFO cookie of their store.
    if (request.Cookie("LOGIN_INFO") != "other") return FakeResponse::SlowEndless();
    released.wait_for(std::chrono::seconds(10));  // held until the first one was cancelled
    return FakeResponse::Page(page);
  });

  Answer cancelled, kept;
  std::optional<RWebVideoItemList> list;
  const auto first = StartLoadMyVideos(ui(), owner(), Store(), cancelled.ReceiverOf<RWebVideoItemList>());
  const auto second = StartLoadMyVideos(ui(), owner(), other, kept.ReceiverOf<RWebVideoItemList>(&list));
  ASSERT_TRUE(site_.WaitForRequests(2));
  first->Cancel();
  ASSERT_TRUE(cancelled.Await());
  EXPECT_EQ(cancelled.Error(), QLatin1String(CancelledMessage));
  // The kept job has not answered yet, since its request is still held.
  EXPECT_FALSE(kept.status);
  release.set_value();
  ASSERT_TRUE(kept.Await());
  ASSERT_TRUE(*kept.status) << kept.Error().toStdString();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->size(), 4);
}

// One list fetch, then four operations in turn, each answering on the UI thread with its expected
// error, or an empty one for success.
TEST_F(AccountJobs, ResultsArriveOnTheUserInterfaceThread) {
  site_.Serve(kMainHost, "/signup", FakeResponse::Page("wrong password"));
  site_.Serve(kMainHost, "/my_videos", FakeResponse::Page(FixturePage(QStringLiteral("my_videos.html")).toUtf8()));
  site_.Serve(kMainHost, "/my_videos_edit2", FakeResponse::Status(500));
  site_.Serve(kMainHost, "/account_manage", FakeResponse::Page(R"(<input name="session_token" value="s1">)"));

  Answer listed;
  std::optional<RWebVideoItemList> list;
  auto job = StartLoadMyVideos(ui(), owner(), Store(), listed.ReceiverOf<RWebVideoItemList>(&list));
  ASSERT_TRUE(listed.Await());
  EXPECT_TRUE(listed.onUiThread);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->at(0).vid, QStringLiteral("vidA_1-x"));

  const struct {
    const char* name;
    std::function<std::unique_ptr<Job>(Answer&)> start;
    const char* error;  // empty: success
  } cases[] = {
      {"edit post refused",
       [&](Answer& a) {
         RYoutubeUploadParameter record;
         SetDefaultUploadParameter(record);
         return StartSendVideoEdit(ui(), owner(), Store(), record, record, a.Receiver());
       },
       "update failed!"},
      {"password changed",
       [&](Answer& a) {
         return StartChangePassword(ui(), owner(), Store(), QStringLiteral("joe"), QStringLiteral("old"),
                                    QStringLiteral("new"), a.Receiver());
       },
       ""},
      {"delete", [&](Answer& a) { return StartDeleteVideos(ui(), owner(), Store(), {Row("vidA")}, a.Receiver()); },
       ""},
      // Last: a failed sign-in leaves the store signed out.
      {"sign-in refused",
       [&](Answer& a) {
         return StartSignIn(ui(), owner(), Store(), QStringLiteral("joe"), QStringLiteral("bad"), a.Receiver());
       },
       "unable to sign in!"},
  };
  for (const auto& c : cases) {
    Answer answer;
    // Assigning releases the previous job, which has already answered.
    job = c.start(answer);
    ASSERT_TRUE(answer.Await()) << c.name;
    EXPECT_EQ(answer.status->Error(), QLatin1String(c.error)) << c.name;
    EXPECT_TRUE(answer.onUiThread) << c.name;
  }
  EXPECT_FALSE(store_.HasCookie(QStringLiteral("LOGIN_INFO")));
}

}  // namespace
}  // namespace tollimar::account
