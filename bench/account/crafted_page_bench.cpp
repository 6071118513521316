// Time of every page reader on crafted pages of 1 MB (pages that repeat an
// opening part without its closing part; see tests/account/crafted_pages.h).
// Each reader must stay under 100 ms on each page:
//   bench_crafted_pages --benchmark_counters_tabular=true
// A run over that limit (in processor time of the reading thread, so that a
// busy machine does not count) is marked with an error.

#include "account/edit_page_parser.h"
#include "account/my_video_list_parser.h"
#include "account/page_scraping.h"
#include "crafted_pages.h"
#include "search/result_page_parser.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>
#include <string>

namespace {

using namespace tollimar;

constexpr qsizetype kPageBytes = 1024 * 1024;
constexpr double kLimitSeconds = 0.1;

struct Reader {
  const char* name;
  std::function<void(const QString&)> read;
};

const std::vector<Reader>& Readers() {
  static const std::vector<Reader> readers{
      {"my_video_list", [](const QString& page) {
         RWebVideoItemList list;
         account::ParseMyVideoList(page, list);
         benchmark::DoNotOptimize(list);
       }},
      {"edit_page", [](const QString& page) {
         RYoutubeUploadParameter record;
         SetDefaultUploadParameter(record);
         account::ParseEditPage(page, record);
         benchmark::DoNotOptimize(record);
       }},
      {"video_stat", [](const QString& page) { benchmark::DoNotOptimize(account::ParseVideoStat(page)); }},
      {"upload_key", [](const QString& page) { benchmark::DoNotOptimize(account::UploadKeyFromPage(page)); }},
      {"xsrf_token", [](const QString& page) { benchmark::DoNotOptimize(account::XsrfTokenFromPage(page)); }},
      {"session_token", [](const QString& page) { benchmark::DoNotOptimize(account::SessionTokenFromPage(page)); }},
      {"youtube_results", [](const QString& page) { benchmark::DoNotOptimize(search::ParseYouTubeResultPage(page)); }},
      {"yahoo_results", [](const QString& page) { benchmark::DoNotOptimize(search::ParseYahooResultPage(page)); }},
  };
  return readers;
}

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void ReadCraftedPage(benchmark::State& state, const test::CraftedPage& crafted, const Reader& reader) {
  const QString page = test::MakeCraftedPage(crafted, kPageBytes);
  double slowest = 0;
  for (auto _ : state) {
    const double start = ThreadSeconds();
    reader.read(page);
    slowest = std::max(slowest, ThreadSeconds() - start);
  }
  state.counters["slowest_ms"] = slowest * 1000;
  if (slowest > kLimitSeconds) state.SkipWithError("slower than 100 ms");
}

const bool registered = [] {
  for (const test::CraftedPage& crafted : test::CraftedPages())
    for (const Reader& reader : Readers())
      benchmark::RegisterBenchmark((std::string(reader.name) + "/" + crafted.name).c_str(),
                                   [&crafted, &reader](benchmark::State& state) {
                                     ReadCraftedPage(state, crafted, reader);
                                   })
          ->Unit(benchmark::kMillisecond)
          ->Iterations(3);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
