#pragma once

// Keyword searches on the video site and on the second site.

#include "search/search_worker.h"

#include <QByteArray>

namespace tollimar::search {

// A keyword search delivers at most this many pages.
inline constexpr int kMaxSearchPages = 50;

enum class SearchSite {
  YouTube,  // the video site
  Yahoo,    // the second site
};

// The keyword search worker: the site's result pages in order until the site
// has no more, repeats itself, or kMaxSearchPages pages were delivered.
class TSearchWebVideo final : public SearchWorker {
 public:
  // `encodedQuery` as EncodeSearchQuery gives it.
  static std::shared_ptr<TSearchWebVideo> Start(SearchSite site, const QByteArray& encodedQuery, bool safeSearch,
                                                int generation, SearchCallbacks callbacks,
                                                UiDispatcher& dispatcher = MainThreadDispatcher(),
                                                LifetimeToken owner = {});

  SearchSite Site() const { return site_; }

 private:
  TSearchWebVideo(SearchSite site, QByteArray encodedQuery, bool safeSearch, int generation,
                  SearchCallbacks callbacks, UiDispatcher& dispatcher,
                  LifetimeToken owner);
  void Work() override;
  QString PageAddress(int index) const;

  const SearchSite site_;
  const QByteArray query_;
  const bool safeSearch_;
};

// The request addresses, for a page counted from 1 on the video site and
// for the page with index i (first result i × 20 + 1) on the second site.
QString YouTubeSearchAddress(const QByteArray& encodedQuery, int page, bool safeSearch);
QString YahooSearchAddress(const QByteArray& encodedQuery, int index, bool safeSearch);

}  // namespace tollimar::search
