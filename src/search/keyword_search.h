#pragma once

// Keyword searches on the video site and on the second site.

#include "search/search_worker.h"

#include <QByteArray>

namespace tollimar::search {

// A keyword search delivers at most this many pages.
inline constexpr int kMaxSearchPages = 50;

// The worker of both keyword searches: pages in order until the site has no
// more, repeats itself, or kMaxSearchPages pages were delivered.
class KeywordSearchWorker : public SearchWorker {
 protected:
  KeywordSearchWorker(QByteArray encodedQuery, bool safeSearch, int generation, SearchCallbacks callbacks,
                      UiDispatcher& dispatcher);

  // The request address of the page with this index (from 0).
  virtual QString PageAddress(int index) const = 0;
  virtual bool IsNoResultsPage(const QString& page) const = 0;
  virtual RWebVideoItemList ParsePage(const QString& page) const = 0;

  const QByteArray query_;  // already encoded for the address
  const bool safeSearch_;

 private:
  void Work() override;
};

// Keyword search on the video site (YouTube).
class TSearchWebVideo final : public KeywordSearchWorker {
 public:
  static std::shared_ptr<TSearchWebVideo> Start(const QByteArray& encodedQuery, bool safeSearch, int generation,
                                                SearchCallbacks callbacks,
                                                UiDispatcher& dispatcher = MainThreadDispatcher());

 private:
  using KeywordSearchWorker::KeywordSearchWorker;
  QString PageAddress(int index) const override;
  bool IsNoResultsPage(const QString& page) const override;
  RWebVideoItemList ParsePage(const QString& page) const override;
};

// Keyword search on the second site (Yahoo Video).
class TSearchYahooVideo final : public KeywordSearchWorker {
 public:
  static std::shared_ptr<TSearchYahooVideo> Start(const QByteArray& encodedQuery, bool safeSearch, int generation,
                                                  SearchCallbacks callbacks,
                                                  UiDispatcher& dispatcher = MainThreadDispatcher());

 private:
  using KeywordSearchWorker::KeywordSearchWorker;
  QString PageAddress(int index) const override;
  bool IsNoResultsPage(const QString& page) const override;
  RWebVideoItemList ParsePage(const QString& page) const override;
};

// The request addresses, for a page counted from 1 on the video site and
// for the page with index i (first result i × 20 + 1) on the second site.
QString YouTubeSearchAddress(const QByteArray& encodedQuery, int page, bool safeSearch);
QString YahooSearchAddress(const QByteArray& encodedQuery, int index, bool safeSearch);

}  // namespace tollimar::search
