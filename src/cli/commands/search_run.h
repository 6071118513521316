#pragma once

// What the search and browse commands share: running search workers to
// their ends on the main thread's event loop and printing every item.

#include "cli/command_registry.h"
#include "search/search_worker.h"

#include <functional>
#include <memory>
#include <vector>

namespace tollimar::cli {

using SearchWorkerList = std::vector<std::shared_ptr<search::SearchWorker>>;

// Starts the workers with `start` (given the callbacks that print), runs the
// event loop until every worker has ended (an interrupt cancels them). One
// line per item; with --json the 16 item slots by name and "page". Returns
// the exit code: 0 when at least one item was printed, else 1.
int RunSearchWorkers(const CommandContext& context,
                     const std::function<SearchWorkerList(const search::SearchCallbacks&)>& start);

}  // namespace tollimar::cli
