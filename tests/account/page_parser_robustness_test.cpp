#include "account/edit_page_parser.h"
#include "account/my_video_list_parser.h"

#include <gtest/gtest.h>

#include <QByteArray>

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

}  // namespace
}  // namespace tollimar::account
