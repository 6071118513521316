// Parsing time of the account's video list page with 250, 500 and 1,000
// rows (about 2 KB per row); the time per row should stay flat.

#include "account/my_video_list_parser.h"

#include <benchmark/benchmark.h>

namespace {

// The id pads the index to five digits, for example index 7 gives "v00007_AbCdEfGh". The first arg
// fills every %1 with that id and the second fills every %2 with the plain index.
QString Row(int index) {
  const QString vid = QStringLiteral("v%1_AbCdEfGh").arg(index, 5, 10, QLatin1Char('0'));
  QString row = QStringLiteral(
      R"re(<tr class="video-row">
  <td class="checkbox"><input type="checkbox" value="%1" name="video_ids"></td>
  <td class="thumb"><a class="video-thumb"><img src="http://i.ytimg.example/vi/%1/default.jpg" width="120"></a></td>
  <td class="info">
    <div class="video-title"><a href="/watch?v=%1" onclick="yt.www.watch('%1'); return false;">Holiday clip number %2 by the sea</a></div>
    <p id="video-description-%1" class="video-description-expanded"><span>A long description of clip %2, written
over several lines so that the row weighs what a real one does. Sand, water, sky and a dog.</span></p>
    <div class="video-stat"><span class="stat-date-added">Added: <strong>March 3, 2009</strong></span></div>
    <div class="video-stat"><span class="stat-duration">Duration: <strong>03:25</strong></span></div>
    <div class="video-stat"><span class="stat-views">Views: <strong>1,204</strong></span></div>
    <div class="video-stat"><span class="stat-rating">Rating: <img src="/img/stars_4.5.gif" alt="4.5 stars"></span></div>
    <div class="video-stat"><span class="stat-comments">Comments: <strong><a href="/comment_servlet?v=%1">12</a></strong></span></div>
    <div class="video-stat"><span class="stat-responses">Responses: <strong><a href="/video_response_view_all?v=%1">2</a></strong></span></div>
    <div class="video-stat"><span class="stat-privacy">Broadcast: <strong>Public</strong></span></div>
    <div class="video-stat"><span class="stat-rawfile">Raw file: <strong>holiday_%2.avi</strong></span></div>
    <div class="video-messages"><b>Live!</b></div>
  </td>
  <td class="actions"><a href="/my_videos_edit2?video_id=%1">Edit</a> | <a href="/my_videos_annotate?v=%1">Annotations</a>
  | <a href="/my_videos_insight?v=%1">Insight</a> | <a href="/my_videos_audioswap?v=%1">AudioSwap</a></td>
</tr>
)re")
                    .arg(vid)
                    .arg(index);
  // Padding the real site carries in every row (markup, scripts).
  row += QStringLiteral("<!-- row %1 -->").arg(index) + QString(360, QLatin1Char(' ')) + QLatin1Char('\n');
  return row;
}

// Each Row is about 2 KB, so 1,000 rows give a page of about 2 MB between the fixed header and
// footer.
QString Page(int rows) {
  QString page = QStringLiteral(
      "<html><head><script>var yt = {\"video_ajax\" : \"pg-TOKEN%3D\"};</script></head><body>\n"
      "<table id=\"table\"><tbody id=\"videos\">\n");
  for (int i = 0; i < rows; ++i) page += Row(i);
  page += QStringLiteral("</tbody></table></body></html>\n");
  return page;
}

// The page is built once before timing, and the same list object is passed to every iteration. The
// row-count check and the page_bytes count run after the loop and are not timed. SetComplexityN
// lets the library fit time against rows; a flat time per row shows up as a good oN fit.
void BM_ParseMyVideoList(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const QString page = Page(rows);
  tollimar::RWebVideoItemList list;
  for (auto _ : state) {
    tollimar::account::ParseMyVideoList(page, list);
    benchmark::DoNotOptimize(list);
  }
  // The check looks at the list left by the last iteration.
  if (list.size() != rows) state.SkipWithError("wrong number of items");
  state.counters["page_bytes"] = static_cast<double>(page.toUtf8().size());
  state.counters["rows"] = rows;
  state.SetComplexityN(rows);
}

// Doubling the rows twice shows whether the parse stays linear under the oN fit.
BENCHMARK(BM_ParseMyVideoList)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

// The benchmark library provides main, which handles the --benchmark flags.
BENCHMARK_MAIN();
