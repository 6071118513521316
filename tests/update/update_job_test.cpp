/*
 * Tests StartUpdateCheck, which runs the update check in the background and hands its Outcome to a
 * receiver through the main-thread dispatcher. The tests cover delivery of the answer, Cancel
 * ending a fetch that never completes, and the receiver never being called once its Lifetime owner
 * is destroyed. Answer waits for the result by running a local event loop.
 */
#include "fixtures/fake_site/fake_site.h"
#include "platform/ui_dispatcher.h"
#include "update/update_job.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>

namespace tollimar {
namespace {

using test::FakeResponse;
using test::FakeSite;

const QString kHost = QStringLiteral("www.tollimar.example");
const QString kListPath = QStringLiteral("/update//Update.VerInfo");

// The job's answer, and the loop that waits for it.
struct Answer {
  // Empty until the receiver runs.
  std::optional<Outcome<bool>> value;
  QEventLoop loop;

  std::function<void(Outcome<bool>)> Receiver() {
    // Captures this, so the Answer must outlive the job. In each test it is declared before the
    // job and so is destroyed after it.
    return [this](Outcome<bool> result) {
      value.emplace(std::move(result));
      loop.quit();
    };
  }
  // Runs the event loop until the answer came, at most timeout_ms.
  void Await(int timeout_ms) {
    // A quit issued before exec has no effect, so an answer that already arrived must skip the
    // loop rather than wait out the whole timeout.
    if (value) return;
    QTimer::singleShot(timeout_ms, &loop, &QEventLoop::quit);
    loop.exec();
  }
};

class UpdateJob : public ::testing::Test {
 protected:
  UpdateJob() {
    request_.copy_folder = data_.path();
    request_.local_version_file = data_.filePath(QStringLiteral("FileVers.ini"));
  }
  FakeSite site_;
  // Declared after site_ so it is built from a fully constructed site.
  test::ProxyThroughFakeSite proxy_{site_};
  QTemporaryDir data_;
  UpdateCheckRequest request_;
  QObject owner_;
};

TEST_F(UpdateJob, DeliversTheAnswerOnTheUserInterfaceThread) {
  site_.Serve(kHost, kListPath, FakeResponse::Page("[FileVersion]\r\ntollimar.exe=3.12\r\n", "text/plain"));
  Answer answer;
  const auto job = StartUpdateCheck(MainThreadDispatcher(), Lifetime::Of(&owner_), request_, answer.Receiver());
  answer.Await(10000);
  ASSERT_TRUE(answer.value);
  ASSERT_TRUE(answer.value->IsOk()) << answer.value->Error().toStdString();
  EXPECT_TRUE(answer.value->Value());
}

TEST_F(UpdateJob, CancelEndsAStalledFetchWithinASecond) {
  // SlowEndless never completes the response. Waiting for the request makes sure the fetch is
  // under way before Cancel.
  site_.Serve(kHost, kListPath, FakeResponse::SlowEndless());
  Answer answer;
  const auto job = StartUpdateCheck(MainThreadDispatcher(), Lifetime::Of(&owner_), request_, answer.Receiver());
  ASSERT_TRUE(site_.WaitForRequests(1));
  QElapsedTimer clock;
  clock.start();
  job->Cancel();
  answer.Await(5000);
  ASSERT_TRUE(answer.value);
  // Measured from the Cancel call.
  EXPECT_LT(clock.elapsed(), 1000);
  EXPECT_FALSE(answer.value->IsOk());
}

TEST_F(UpdateJob, NothingArrivesAfterTheOwnerIsGone) {
  site_.Serve(kHost, kListPath, FakeResponse::SlowEndless());
  bool called = false;
  auto owner = std::make_unique<QObject>();
  auto job = StartUpdateCheck(MainThreadDispatcher(), Lifetime::Of(owner.get()), request_,
                              [&](Outcome<bool>) { called = true; });
  ASSERT_TRUE(site_.WaitForRequests(1));
  owner.reset();
  job.reset();  // cancels and joins: the result, if any, is queued now
  // Runs any queued delivery now, so a result that escaped the owner's Lifetime would set called.
  QCoreApplication::sendPostedEvents();
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace tollimar
