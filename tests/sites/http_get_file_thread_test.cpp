/*
 * Checks StartHttpGetFile, which fetches an address away from the caller and hands the bytes to a
 * callback along with the row, tag and column it was given. Each case runs a local event loop
 * until the callback quits it or a 5 second timer does. It then checks that the callback ran on
 * the application's main thread, that a redirect was followed and that a missing page delivers an
 * empty buffer. WaitForAll at the end checks that the fetch threads finish.
 */
#include "sites/http_get_file_thread.h"

#include "fixtures/fake_site/fake_site.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include "support/test_printers.h"

#include <gtest/gtest.h>

namespace tollimar {
namespace {

using test::FakeResponse;
using namespace std::chrono_literals;

struct Delivery {
  QByteArray buffer;
  int row = -1;
  int tag = -1;
  int column = -1;
  bool onMainThread = false;
};

struct FetchCase {
  const char* path;
  QByteArray delivered;
};

TEST(HttpGetFileThread, DeliversTheBytesOrNothingOnTheUserInterfaceThread) {
  test::FakeSite site;
  test::ProxyThroughFakeSite proxy(site);
  site.Serve("i.ytimg.com", "/vi/abc/default.jpg", FakeResponse::Page("JPEG", "image/jpeg"));
  site.Serve("i.ytimg.com", "/vi/moved/default.jpg",
             FakeResponse::Redirect("http://i.ytimg.com/vi/abc/default.jpg"));
  const FetchCase cases[] = {
      {"/vi/abc/default.jpg", "JPEG"},
      {"/vi/moved/default.jpg", "JPEG"},
      {"/vi/missing/default.jpg", ""},
  };
  for (const FetchCase& c : cases) {
    SCOPED_TRACE(c.path);
    Delivery delivery;
    QEventLoop loop;
    // The arguments 3, 7 and 2 come back to the callback as row, tag and column, in that order.
    StartHttpGetFile(
        nullptr, "http://i.ytimg.com" + QString::fromLatin1(c.path), 3,
        [&](QByteArray& buffer, int row, int tag, int column) {
          delivery = {buffer, row, tag, column,
                      QThread::currentThread() == QCoreApplication::instance()->thread()};
          buffer.clear();
          loop.quit();
        },
        7, 2);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(delivery.buffer, c.delivered);
    EXPECT_EQ(delivery.row, 3);
    EXPECT_EQ(delivery.tag, 7);
    EXPECT_EQ(delivery.column, 2);
    EXPECT_TRUE(delivery.onMainThread);
  }
  EXPECT_TRUE(THttpGetFileThread::WaitForAll(5s));
}

}  // namespace
}  // namespace tollimar
