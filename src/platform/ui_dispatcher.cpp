#include "platform/ui_dispatcher.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace tollimar {
namespace {

class MainThreadUiDispatcher final : public UiDispatcher {
 public:
  void RunSync(const std::function<void()>& work) override {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
      work();
      return;
    }
    QMetaObject::invokeMethod(app, [&work] { work(); }, Qt::BlockingQueuedConnection);
  }

  void Post(std::function<void()> work) override {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
      work();
      return;
    }
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
  }
};

}  // namespace

UiDispatcher& MainThreadDispatcher() {
  static MainThreadUiDispatcher dispatcher;
  return dispatcher;
}

}  // namespace tollimar
