/*
 * RunSearchWorkers builds callbacks that print each delivered page and count its items, and that
 * quit a local event loop once the number of ended workers reaches the number started. An
 * interrupt cancels every worker. All workers are then waited on, and the exit code depends only
 * on whether any item was printed.
 */
#include "cli/commands/search_run.h"

#include "cli/commands/video_item_json.h"
#include "cli/exit_codes.h"
#include "cli/interrupt.h"
#include "cli/output.h"

#include <QEventLoop>
#include <QJsonObject>

namespace tollimar::cli {
namespace {

void PrintItem(const CommandContext& context, const RWebVideoItem& item, int page) {
  if (!context.json) {
    // The text form puts site type, page, id and title on one line, and the file address on an
    // indented second line.
    PrintLine(QStringLiteral("%1 page %2  %3  %4\n    %5").arg(item.sitetype).arg(page).arg(item.vid, item.Title,
                                                                                               item.fileurl));
    return;
  }
  QJsonObject object = VideoItemJson(item);
  object.insert(QStringLiteral("page"), page);
  PrintJson(object);
}

}  // namespace

int RunSearchWorkers(const CommandContext& context,
                     const std::function<SearchWorkerList(const search::SearchCallbacks&)>& start) {
  QEventLoop loop;
  int items = 0;
  size_t ended = 0;
  size_t running = 0;  // known once the workers are started
  search::SearchCallbacks callbacks;
  callbacks.PageDelivered = [&](const RWebVideoItemList& list, int, int page) {
    for (const RWebVideoItem& item : list) PrintItem(context, item, page);
    items += static_cast<int>(list.size());
  };
  // Hand-overs need the event loop, so none comes before exec() below.
  callbacks.Ended = [&](search::SearchWorker&) {
    // The loop quits only when the last of the started workers has ended.
    if (++ended == running) loop.quit();
  };
  const SearchWorkerList workers = start(callbacks);
  // running is set only after start returns, because the worker count is not known earlier.
  running = workers.size();
  OnInterrupt([&workers] {
    for (const auto& worker : workers) worker->Cancel();
  });
  // exec is skipped when every worker has already ended, or when none was started (0 < 0 is
  // false). A quit called before exec would not stop the loop.
  if (ended < running) loop.exec();
  RemoveInterruptCallbacks();
  // Each worker is waited on after the loop, so none is still running when the list is released on
  // return.
  for (const auto& worker : workers) worker->Wait();
  return items > 0 ? kExitOk : kExitFailed;
}

}  // namespace tollimar::cli
