// libFuzzer target: any bytes through the address classifier, both result
// page readers and the playlist reader. Build with -DTOLLIMAR_FUZZ=ON and
// clang; run
//   ninja run_search_page_fuzzer
// which starts from the fake site's pages (tests/search/fixtures) and the
// crafted slow pages, with the markers of search_pages.dict.
// A 10 MB input is tried with -runs=1 on a file of that size.

#include "search/result_page_parser.h"
#include "sites/video_address.h"
#include "sites/yahoo_playlist.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QString text = QString::fromUtf8(bytes);

  const tollimar::sites::VideoAddressInfo info = tollimar::sites::ClassifyVideoAddress(text);
  const bool service = info.Kind == tollimar::sites::VideoSiteKind::vsYouTube ||
                       info.Kind == tollimar::sites::VideoSiteKind::vsGoogleVideo ||
                       info.Kind == tollimar::sites::VideoSiteKind::vsYahooVideo;
  if (service == info.VideoId.isEmpty()) __builtin_trap();  // an id exactly for the three services
  if (info.FileName.contains(u'/')) __builtin_trap();       // a file name never carries a folder
  (void)tollimar::sites::FileNameFromTitle(text, info.VideoId, QStringLiteral("/d/"));

  for (const tollimar::RWebVideoItem& item : tollimar::search::ParseYouTubeResultPage(text))
    if (item.vid.contains(u'"') || !item.imgurl.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive)) __builtin_trap();
  if (tollimar::search::ParseYahooResultPage(text).size() > tollimar::search::kYahooItemsPerPage) __builtin_trap();
  (void)tollimar::search::IsYouTubeNoResultsPage(text);
  (void)tollimar::search::EncodeSearchQuery(text);
  (void)tollimar::sites::ReadYahooPlaylist(bytes);
  return 0;
}
