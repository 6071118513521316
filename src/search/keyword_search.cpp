/*
 * Builds the request addresses of both sites and runs the keyword search worker. The worker
 * fetches result pages in order and parses each with its site's parser. Each page is delivered
 * with its number counted from 1. PageAddress maps the worker's index, counted from 0, onto each
 * site's paging. Work ends on a stop request, a failed fetch, a no-results page, a page without
 * items, a page that repeats an earlier one, or once the cap is passed.
 */
#include "search/keyword_search.h"

#include "search/result_page_parser.h"
#include "sites/video_site_hosts.h"

#include <algorithm>
#include <optional>

namespace tollimar::search {

QString YouTubeSearchAddress(const QByteArray& encodedQuery, int page, bool safeSearch) {
  // The query is appended as Latin-1 bytes, so it must already be in the percent-encoded form that
  // EncodeSearchQuery gives.
  return QLatin1String(sites::YouTubeRoot) + QLatin1String("/results?search_query=") + QLatin1String(encodedQuery) +
         QLatin1String("&page=") + QString::number(page) +
         QLatin1String(safeSearch ? "&safe_search=on" : "&safe_search=off");
}

QString YahooSearchAddress(const QByteArray& encodedQuery, int index, bool safeSearch) {
  return QLatin1String(sites::YahooVideoSearch) + QLatin1String("?p=") + QLatin1String(encodedQuery) +
         QLatin1String("&ei=utf-8&fr=sfp&vf=avi&vf=mpeg&vf=qt&vf=msmedia&vf=realmedia&tnr=20&b=") +
         QString::number(index * kYahooItemsPerPage + 1) + QLatin1String(safeSearch ? "&vm=r" : "&vm=p");
}

std::shared_ptr<TSearchWebVideo> TSearchWebVideo::Start(SearchSite site, const QByteArray& encodedQuery,
                                                        bool safeSearch, int generation, SearchCallbacks callbacks,
                                                        UiDispatcher& dispatcher, LifetimeToken owner) {
  std::shared_ptr<TSearchWebVideo> worker(new TSearchWebVideo(site, encodedQuery, safeSearch, generation,
                                                              std::move(callbacks), dispatcher, std::move(owner)));
  Launch(worker);
  return worker;
}

TSearchWebVideo::TSearchWebVideo(SearchSite site, QByteArray encodedQuery, bool safeSearch, int generation,
                                 SearchCallbacks callbacks, UiDispatcher& dispatcher, LifetimeToken owner)
    : SearchWorker(generation, std::move(callbacks), dispatcher, std::move(owner)),
      site_(site),
      query_(std::move(encodedQuery)),
      safeSearch_(safeSearch) {}

QString TSearchWebVideo::PageAddress(int index) const {
  // YouTube counts pages from 1, so index 0 becomes page 1; Yahoo receives the index itself.
  return site_ == SearchSite::YouTube ? YouTubeSearchAddress(query_, index + 1, safeSearch_)
                                      : YahooSearchAddress(query_, index, safeSearch_);
}

void TSearchWebVideo::Work() {
  const bool youtube = site_ == SearchSite::YouTube;
  // The first id of the last delivered page: a page that holds it again
  // means the site is repeating itself.
  std::optional<QString> lastFirstId;
  for (int index = 0; !StopRequested(); ++index) {
    QString page;
    if (!FetchPage(PageAddress(index), page)) return;
    // Index kMaxSearchPages (50) is fetched and checked but never delivered, so indexes 0 to 49
    // give at most fifty delivered pages.
    const bool pastTheCap = index >= kMaxSearchPages;
    if (!page.isEmpty()) {
      if (youtube ? IsYouTubeNoResultsPage(page) : IsYahooNoResultsPage(page)) return;
      const RWebVideoItemList items = youtube ? ParseYouTubeResultPage(page) : ParseYahooResultPage(page);
      if (items.isEmpty()) return;
      // The previous page's first id anywhere in the new page ends the search, which catches a
      // site that answers higher page numbers with a page it has already sent.
      if (lastFirstId && std::any_of(items.begin(), items.end(),
                                     [&](const RWebVideoItem& item) { return item.vid == *lastFirstId; }))
        return;
      if (pastTheCap) return;
      // This is updated only for pages that are delivered.
      lastFirstId = items.first().vid;
      DeliverPage(items, index + 1);
    } else if (pastTheCap) {
      return;  // a site that answers only empty pages must not keep the search going
    }
    CloseConnection();
  }
}

}  // namespace tollimar::search
