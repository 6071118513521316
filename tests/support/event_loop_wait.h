#pragma once

#include <QEventLoop>
#include <QObject>
#include <QTimer>

namespace tollimar::test {

// Runs the calling thread's event loop, so hand-overs to it are delivered,
// until `done()` holds (checked every few milliseconds) or `timeout_ms`
// passed.
template <typename Done>
void RunLoopUntil(Done done, int timeout_ms = 10000) {
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  check.start(2);
  QTimer::singleShot(timeout_ms, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace tollimar::test
