#include "account/edit_page_parser.h"
#include "account/my_video_list_parser.h"
#include "account/page_scraping.h"
#include "crafted_pages.h"
#include "search/result_page_parser.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QElapsedTimer>

#include <random>

namespace tollimar::account {
namespace {

// A page of 10 MB of random bytes, read the way pages are read (as UTF-8).
QString RandomPage() {
  std::mt19937 random(20090123);
  QByteArray bytes(10 * 1024 * 1024, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
  return QString::fromUtf8(bytes);
}

TEST(PageParserRobustness, RandomBytesGiveNothing) {
  const QString page = RandomPage();
  RWebVideoItemList list{RWebVideoItem{}};
  ParseMyVideoList(page, list);
  EXPECT_TRUE(list.isEmpty());

  RYoutubeUploadParameter record;
  SetDefaultUploadParameter(record);
  const RYoutubeUploadParameter before = record;
  ParseEditPage(page, record);
  EXPECT_EQ(record, before);
}

// Every page reader, once, on the page.
void ReadWithEveryReader(const QString& page) {
  RWebVideoItemList list;
  ParseMyVideoList(page, list);
  RYoutubeUploadParameter record;
  SetDefaultUploadParameter(record);
  ParseEditPage(page, record);
  (void)ParseVideoStat(page);
  (void)UploadKeyFromPage(page);
  (void)XsrfTokenFromPage(page);
  (void)SessionTokenFromPage(page);
  (void)search::ParseYouTubeResultPage(page);
  (void)search::ParseYahooResultPage(page);
}

// A reader that retries every start takes many seconds on these pages; a
// linear one a small part of a second, even in a sanitizer build.
TEST(PageParserRobustness, CraftedPagesAreReadInLinearTime) {
  for (const tollimar::test::CraftedPage& crafted : tollimar::test::CraftedPages()) {
    const QString page = tollimar::test::MakeCraftedPage(crafted, 512 * 1024);
    QElapsedTimer timer;
    timer.start();
    ReadWithEveryReader(page);
    EXPECT_LT(timer.elapsed(), 2000) << crafted.name;
  }
}

}  // namespace
}  // namespace tollimar::account
