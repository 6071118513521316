// Wall time of a keyword search that runs to its 50-page cap against the
// fake site on 127.0.0.1 (20 videos per page), from the start of the worker
// to its end hand-over on the main thread. Target: under 2 s.

#include "search/keyword_search.h"
#include "search/fake_result_pages.h"  // tests/search

#include <QCoreApplication>
#include <QEventLoop>
#include <benchmark/benchmark.h>

namespace {

using tollimar::test::FakeResponse;
using tollimar::test::RecordedRequest;

void BM_FiftyPageSearch(benchmark::State& state) {
  tollimar::test::FakeSite site;
  tollimar::test::ProxyThroughFakeSite proxy(site);
  site.Handle(QStringLiteral("www.youtube.com"), QStringLiteral("/results"), [](const RecordedRequest& request) {
    const QString page = tollimar::test::QueryValue(request, QStringLiteral("page"));
    return FakeResponse::Page(tollimar::test::YouTubeResultsPage(tollimar::test::NumberedIds(page + u'_', 20)));
  });
  int pages = 0;
  for (auto _ : state) {
    QEventLoop loop;
    pages = 0;
    tollimar::search::SearchCallbacks callbacks;
    callbacks.PageDelivered = [&pages](const tollimar::RWebVideoItemList&, int, int) { ++pages; };
    callbacks.Ended = [&loop](tollimar::search::SearchWorker&) { loop.quit(); };
    auto worker = tollimar::search::TSearchWebVideo::Start(tollimar::search::SearchSite::YouTube, "cats", false, 0, callbacks);
    loop.exec();
    worker->Wait();
  }
  state.counters["pages"] = pages;
}
BENCHMARK(BM_FiftyPageSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
