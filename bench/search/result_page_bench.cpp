// Parsing time of a 1 MB results page of each site, from the body bytes as
// fetched (UTF-8 decoding included) to the item list. Target: under 20 ms
// for the video site's page in a release build.

#include "search/result_page_parser.h"

#include <benchmark/benchmark.h>

namespace {

// A lower bound: the builders append whole entries until the page reaches it, so each page ends a
// little over 1 MiB.
constexpr qsizetype kPageBytes = 1024 * 1024;

// The id pads the index to five digits, for example 42 gives "v00042_AbCdEf". The dashes in the
// titles are not ASCII, so the UTF-8 decoding in the timed loop also handles multi-byte
// characters.
QByteArray YouTubeEntry(int index) {
  const QString vid = QStringLiteral("v%1_AbCdEf").arg(index, 5, 10, QLatin1Char('0'));
  return QStringLiteral(
             R"re(<!-- entry %2 -->
<div class="video-entry">
  <div class="v120WideEntry"><div class="v120WrapperOuter"><div class="v120WrapperInner">
    <a class="video-thumb-link" href="/watch?v=%1" rel="nofollow"><img title="Holiday clip %2 – sea, sand and sky"
      src="http://i1.ytimg.com/vi/%1/default.jpg" class="vimg120" qlicon="%1" alt="Holiday clip %2"></a>
    <div class="video-time"><span>3:25</span></div>
  </div></div></div>
  <div class="video-main-content" id="video-main-content-%1">
    <div class="video-title"><div class="video-long-title">
      <a id="video-long-title-%1" href="/watch?v=%1" title="Holiday clip %2 – sea, sand and sky" rel="nofollow">Holiday clip %2</a>
    </div></div>
    <div id="video-description-%1" class="video-description">A longer description of clip %2 that runs over a line
      or two, with words about the beach, the dog, the water and the people of the town.</div>
    <div class="video-facets"><span class="video-rating-list"><button class="master-sprite ratingVS ratingVS-4.5" title="4.5"></button></span>
      <span class="video-date-added">1 year ago</span> <span class="video-view-count">12,345 views</span>
      <span class="video-username"><a href="/user/someone%2">someone%2</a></span></div>
  </div>
  <div class="video-clear-list-left"></div>
</div>
)re")
      .arg(vid)
      .arg(index)
      .toUtf8();
}

QByteArray YouTubePage() {
  QByteArray page = "<html><head><title>YouTube - results</title></head><body><div id=\"results\">\n";
  // The size is checked before each append, so the last entry can pass the bound by up to one
  // entry's length.
  for (int index = 0; page.size() < kPageBytes; ++index) page += YouTubeEntry(index);
  return page + "</div></body></html>\n";
}

// Each entry is one JSON-style object with escaped slashes, followed by a comma, including the
// last one before the closing bracket.
QByteArray YahooPage() {
  QByteArray page = "<html><body><script>YAHOO.results = [";
  for (int index = 0; page.size() < kPageBytes; ++index)
    page += QStringLiteral(
                R"({"VideoID":"%1","originalTitle":"Clip %1","originalDescription":"About clip %1 and more words",)"
                R"("ObjectUrl":"http:\/\/video.yahoo.com\/watch\/%1\/%1","ThumbnailURL":"http:\/\/l.yimg.com\/t\/%1.jpg"},)"
                "\n")
                .arg(index)
                .toUtf8();
  return page + "];</script></body></html>\n";
}

// The decoding from UTF-8 runs inside the timed loop, so its cost counts in the parse time. items
// keeps the count from the last iteration. The bytes processed turn the time into a throughput.
void BM_ParseYouTubePage1MB(benchmark::State& state) {
  const QByteArray body = YouTubePage();
  qsizetype items = 0;
  for (auto _ : state) {
    const tollimar::RWebVideoItemList list = tollimar::search::ParseYouTubeResultPage(QString::fromUtf8(body));
    items = list.size();
    benchmark::DoNotOptimize(list);
  }
  state.counters["items"] = static_cast<double>(items);
  state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(BM_ParseYouTubePage1MB)->Unit(benchmark::kMillisecond);

// The same timing as the YouTube page, but with no item count.
void BM_ParseYahooPage1MB(benchmark::State& state) {
  const QByteArray body = YahooPage();
  for (auto _ : state) {
    const tollimar::RWebVideoItemList list = tollimar::search::ParseYahooResultPage(QString::fromUtf8(body));
    benchmark::DoNotOptimize(list);
  }
  state.SetBytesProcessed(state.iterations() * body.size());
}
BENCHMARK(BM_ParseYahooPage1MB)->Unit(benchmark::kMillisecond);

}  // namespace

// The benchmark library provides main for both benchmarks.
BENCHMARK_MAIN();
