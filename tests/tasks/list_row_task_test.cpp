/*
 * Checks how a listed video row, or a video from the user's account, becomes a download task. The
 * file name is taken from the title, or from the video id or the address when there is no usable
 * title. The extension is chosen by the site type. A row with no video id gives no task.
 */
#include "tasks/list_row_task.h"

#include "support/test_printers.h"

#include <gtest/gtest.h>

namespace tollimar {
namespace {

// Builds a list row with just the four fields that the conversion reads.
RWebVideoItem Row(const char* vid, const char* title, const char* fileurl, const char* sitetype) {
  RWebVideoItem item;
  item.vid = QString::fromUtf8(vid);
  item.Title = QString::fromUtf8(title);
  item.fileurl = QString::fromUtf8(fileurl);
  item.sitetype = QString::fromUtf8(sitetype);
  return item;
}

TEST(ListRowTask, ARowBecomesADownloadNamedAfterItsTitleOrAddress) {
  const struct {
    RWebVideoItem item;
    const char* source;
    const char* file;
    const char* extension;
  } cases[] = {
      {Row("AbC", "a/b: c?", "http://www.youtube.com/watch?v=AbC", "youtube"),
       "http://www.youtube.com/watch?v=AbC", "/dl/a_b__c_.flv", ".flv"},
      {Row("AbC", "  \n ", "http://www.youtube.com/watch?v=AbC", "youtube"), "http://www.youtube.com/watch?v=AbC",
       "/dl/yt_AbC.flv", ".flv"},
      {Row("y1", "Title", "http://yahoo.example/media/clip.WMV", "yahoo"), "http://yahoo.example/media/clip.WMV",
       "/dl/clip.WMV", ".wmv"},
      {Row("y2", "Title", "http://yahoo.example/a/..", "yahoo"), "http://yahoo.example/a/..", "/dl/", ""},
  };
  for (const auto& c : cases) {
    const TaskPtr task = DownloadTaskFromListRow(c.item, QStringLiteral("/dl/"));
    ASSERT_TRUE(task) << c.file;
    EXPECT_EQ(task->Row, -1);
    EXPECT_EQ(task->Kinds, tkDownload);
    EXPECT_EQ(task->Source, QLatin1String(c.source));
    EXPECT_EQ(task->DownloadFile, QLatin1String(c.file));
    EXPECT_EQ(task->DownloadExt, QLatin1String(c.extension)) << c.file;
    EXPECT_EQ(task->OutputExt, QLatin1String(c.extension)) << c.file;
  }
  // An empty video id gives a null task, not a task with an empty name.
  EXPECT_FALSE(DownloadTaskFromListRow(Row("", "t", "http://www.youtube.com/watch?v=", "youtube"), "/dl/"));
}

TEST(ListRowTask, AnAccountVideoIsFetchedFromItsWatchPage) {
  // An account video needs only its id, because the source is the watch page built from it. As
  // with list rows, the title names the file when it is not empty, and an empty id gives no task.
  const TaskPtr task = DownloadTaskFromAccountVideo(Row("V1", "", "", ""), QStringLiteral("/dl/"));
  ASSERT_TRUE(task);
  EXPECT_EQ(task->Source, QStringLiteral("http://www.youtube.com/watch?v=V1"));
  EXPECT_EQ(task->DownloadFile, QStringLiteral("/dl/yt_V1.flv"));
  EXPECT_EQ(task->DownloadExt, QStringLiteral(".flv"));
  EXPECT_EQ(DownloadTaskFromAccountVideo(Row("V2", "Sea", "", ""), "/dl/")->DownloadFile, QStringLiteral("/dl/Sea.flv"));
  EXPECT_FALSE(DownloadTaskFromAccountVideo(Row("", "Sea", "", ""), "/dl/"));
}

}  // namespace
}  // namespace tollimar
