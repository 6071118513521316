/*
 * Builds the ranked-list addresses and walks them one after another. For each address, pages
 * "&p=1", "&p=2" and so on are fetched, parsed and handed to DeliverPage. Each address ends when a
 * fetch fails, the list repeats, the page limit is reached or the page cap is passed. A stop
 * request is checked only between addresses.
 */
#include "search/browse_worker.h"

#include "search/result_page_parser.h"
#include "sites/video_site_hosts.h"

#include <QSet>

namespace tollimar::search {

QString BrowseListAddress(const QString& listCode, const QString& timeCode, const QString& categoryCode) {
  return QLatin1String(sites::YouTubeRoot) + QLatin1String("/browse?s=") + listCode + QLatin1String("&t=") + timeCode +
         QLatin1String("&c=") + categoryCode + QLatin1String("&cr=US");
}

QStringList BrowseListAddresses(const QString& listCode, const QString& timeCode, const QString& categoryCode) {
  if (!categoryCode.isEmpty()) return {BrowseListAddress(listCode, timeCode, categoryCode)};
  QStringList addresses;
  // An empty category code yields one address per category, in the table's order.
  for (const RVideoItemCode& category : VideoCategories())
    addresses.append(BrowseListAddress(listCode, timeCode, category.Code));
  return addresses;
}

std::shared_ptr<TBrowseWebVideo> TBrowseWebVideo::Start(const QStringList& addresses, int generation, int pageLimit,
                                                        SearchCallbacks callbacks, UiDispatcher& dispatcher,
                                                        LifetimeToken owner) {
  std::shared_ptr<TBrowseWebVideo> worker(
      new TBrowseWebVideo(addresses, generation, pageLimit, std::move(callbacks), dispatcher, std::move(owner)));
  Launch(worker);
  return worker;
}

TBrowseWebVideo::TBrowseWebVideo(QStringList addresses, int generation, int pageLimit, SearchCallbacks callbacks,
                                 UiDispatcher& dispatcher, LifetimeToken owner)
    : SearchWorker(generation, std::move(callbacks), dispatcher, std::move(owner)),
      addresses_(std::move(addresses)),
      pageLimit_(pageLimit) {}

void TBrowseWebVideo::Work() {
  for (const QString& address : addresses_) {
    if (StopRequested()) return;
    BrowseAddress(address);
  }
}

void TBrowseWebVideo::BrowseAddress(const QString& address) {
  QSet<QString> seen;  // the ids of every item of this address so far
  // A pageLimit_ of 0 leaves only the other ends; a pageLimit_ of 3 fetches at most pages 1 to 3.
  for (int number = 1; pageLimit_ == 0 || pageLimit_ >= number; ++number) {
    QString page;
    // A failed fetch ends only this address; Work goes on with the next one unless a stop was
    // requested.
    if (!FetchPage(address + QLatin1String("&p=") + QString::number(number), page)) return;
    // Page kMaxBrowsePages + 1 (6) is still fetched and checked for repeats but never delivered,
    // so at most five pages are delivered per address.
    const bool pastTheCap = number > kMaxBrowsePages;
    if (!page.isEmpty()) {
      const RWebVideoItemList items = ParseYouTubeResultPage(page);
      for (const RWebVideoItem& item : items) {
        // A single repeated id ends the walk before this page is delivered, even when the page
        // also holds new items.
        if (seen.contains(item.vid)) return;  // the list repeats itself
        seen.insert(item.vid);
      }
      if (pastTheCap) return;
      DeliverPage(items, number);
    } else if (pastTheCap) {
      return;  // a site that answers only empty pages must not keep the walk going
    }
    // An empty page below the cap is not delivered, and the walk goes on to the next page.
    CloseConnection();
  }
}

}  // namespace tollimar::search
