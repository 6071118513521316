#pragma once

// The browse worker: the video site's ranked lists ("Featured", "Most
// Viewed", ...) page by page, for one address or several in turn.

#include "search/search_worker.h"

#include <QStringList>

namespace tollimar::search {

// Browse delivers at most this many pages per address.
inline constexpr int kMaxBrowsePages = 5;

class TBrowseWebVideo final : public SearchWorker {
 public:
  // Walks `addresses` in order. pageLimit 0 means no limit of its own.
  static std::shared_ptr<TBrowseWebVideo> Start(const QStringList& addresses, int generation, int pageLimit,
                                                SearchCallbacks callbacks,
                                                UiDispatcher& dispatcher = MainThreadDispatcher(),
                                                LifetimeToken owner = {});

 private:
  TBrowseWebVideo(QStringList addresses, int generation, int pageLimit, SearchCallbacks callbacks,
                  UiDispatcher& dispatcher, LifetimeToken owner);
  void Work() override;
  void BrowseAddress(const QString& address);

  const QStringList addresses_;
  const int pageLimit_;
};

// The ranked-list address of the video site for a browse-list code, a time
// code and a category code.
QString BrowseListAddress(const QString& listCode, const QString& timeCode, const QString& categoryCode);

// The addresses the search window browses: the one category's, or for the
// category "All" (no code) one per category in table order.
QStringList BrowseListAddresses(const QString& listCode, const QString& timeCode, const QString& categoryCode);

}  // namespace tollimar::search
