// Pages no site should send: truncated anywhere, random bytes, and pages of
// 10 MB, through every reader of pages, addresses and playlists.

#include "search/result_page_parser.h"
#include "sites/video_address.h"
#include "sites/yahoo_playlist.h"

#include <QFile>
#include <QRandomGenerator>
#include "support/test_printers.h"

#include <gtest/gtest.h>

namespace tollimar::search {
namespace {

constexpr qsizetype kTenMegabytes = 10 * 1024 * 1024;

QByteArray Fixture(const char* name) {
  QFile file(QStringLiteral(SEARCH_FIXTURES "/") + QLatin1String(name));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every reader on one input; the checks hold for any input.
void ReadEverything(const QByteArray& bytes) {
  const QString text = QString::fromUtf8(bytes);
  for (const RWebVideoItem& item : ParseYouTubeResultPage(text)) {
    ASSERT_FALSE(item.vid.contains(u'"'));
    ASSERT_TRUE(item.imgurl.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive));
  }
  ASSERT_LE(ParseYahooResultPage(text).size(), kYahooItemsPerPage);
  (void)IsYouTubeNoResultsPage(text);
  (void)IsYahooNoResultsPage(text);
  const sites::VideoAddressInfo info = sites::ClassifyVideoAddress(text);
  ASSERT_FALSE(info.FileName.contains(u'/'));
  (void)sites::ReadYahooPlaylist(bytes);
}

TEST(PageRobustness, TruncatedPagesAtEveryFewBytes) {
  for (const char* name : {"youtube_results.html", "yahoo_results_25.html"}) {
    const QByteArray page = Fixture(name);
    ASSERT_FALSE(page.isEmpty()) << name;
    for (qsizetype length = 0; length <= page.size(); length += 13) {
      ReadEverything(page.left(length));
      if (HasFatalFailure()) return;
    }
  }
}

TEST(PageRobustness, RandomBytes) {
  QRandomGenerator random(20091123);
  for (int round = 0; round < 200; ++round) {
    QByteArray bytes(static_cast<qsizetype>(random.bounded(1, 4096)), Qt::Uninitialized);
    for (char& c : bytes) c = static_cast<char>(random.bounded(256));
    ReadEverything(bytes);
    if (HasFatalFailure()) return;
  }
}

TEST(PageRobustness, TenMegabytesOfResults) {
  const QByteArray youtube = Fixture("youtube_results.html");
  QByteArray page;
  int copies = 0;
  for (; page.size() < kTenMegabytes; ++copies) page += youtube;
  // Each copy ends in a cut entry, which runs on into the next copy's first
  // entry: still three items per copy.
  EXPECT_EQ(ParseYouTubeResultPage(QString::fromUtf8(page)).size(), 3 * copies);
  ReadEverything(page);
}

TEST(PageRobustness, TenMegabytesOfRandomBytes) {
  QByteArray random(kTenMegabytes, Qt::Uninitialized);
  QRandomGenerator generator(7);
  for (char& c : random) c = static_cast<char>(generator.bounded(256));
  ReadEverything(random);
}

TEST(PageRobustness, TenMegabytesOfStartsThatNeverComplete) {
  for (const QByteArray& start : {QByteArray("video-entry watch?v="), QByteArray("{VideoID:\""),
                                  QByteArray("<SEQUENCE-ITEM TYPE=\"S_STREAM\">"), QByteArray("http://")}) {
    ReadEverything(start.repeated(kTenMegabytes / start.size()));
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace tollimar::search
