#include "app/run_log_feed.h"

#include "tasks/run_log.h"

#include <memory>

namespace tollimar {

RunLogFeed::RunLogFeed(RunLog& log, UiDispatcher& ui, LifetimeToken alive, Receiver receiver) : log_(log) {
  // Touched only inside the log's notifications, which the log makes one at
  // a time.
  auto synced = std::make_shared<bool>(false);
  auto shared = std::make_shared<const Receiver>(std::move(receiver));

  RunLog::Observer observer;
  observer.appended = [&log, &ui, alive, shared, synced](const QStringList& lines) {
    if (!*synced) {
      // The first change after subscribing: the whole log, read under the
      // log's notification order, replaces whatever the snapshot showed.
      *synced = true;
      ui.Post(alive, [shared, all = log.Lines()] { shared->replace(all); });
      return;
    }
    ui.Post(alive, [shared, lines] { shared->append(lines); });
  };
  observer.cleared = [&ui, alive, shared, synced] {
    *synced = true;
    ui.Post(alive, [shared] { shared->clear(); });
  };
  observer_id_ = log.AddObserver(std::move(observer));
  shared->replace(log.Lines());
}

RunLogFeed::~RunLogFeed() { log_.RemoveObserver(observer_id_); }

}  // namespace tollimar
