// libFuzzer target: any bytes, read as a page, through the page readers of
// the account client. Build with -DTOLLIMAR_FUZZ=ON and clang; run
//   ninja run_account_page_fuzzer
// which starts from the fake site's pages (tests/account/fixtures) and the
// crafted slow pages, with the markers of account_pages.dict.

#include "account/edit_page_parser.h"
#include "account/my_video_list_parser.h"
#include "account/page_scraping.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString page = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

  tollimar::RWebVideoItemList list;
  tollimar::account::ParseMyVideoList(page, list);
  for (const tollimar::RWebVideoItem& item : list)
    if (item.vid.isEmpty() && !item.Title.isEmpty()) __builtin_trap();  // a row without id keeps only its token

  tollimar::RYoutubeUploadParameter record;
  tollimar::SetDefaultUploadParameter(record);
  tollimar::account::ParseEditPage(page, record);

  (void)tollimar::account::ParseVideoStat(page);
  (void)tollimar::account::UploadKeyFromPage(page);
  (void)tollimar::account::XsrfTokenFromPage(page);
  (void)tollimar::account::SessionTokenFromPage(page);
  return 0;
}
