#include "tasks/list_row_task.h"

#include "sites/video_address.h"
#include "sites/video_site_hosts.h"

namespace tollimar {
namespace {

bool IsSecondSite(const RWebVideoItem& item) {
  return item.sitetype.compare(QLatin1String("yahoo"), Qt::CaseInsensitive) == 0;
}

// The last part of the second site's video address, cleaned as a name taken
// from an address is; a name that would stand for a folder is no name.
QString SecondSiteFileName(const QString& address) {
  const QString name = sites::FileNameFromAddress(address);
  return name == QLatin1String(".") || name == QLatin1String("..") ? QString() : name;
}

TaskPtr NewDownloadTask(const QString& source, const QString& downloadFile) {
  TaskPtr task = TaskNew();
  task->Row = -1;
  task->Kinds = tkDownload;
  task->Source = source;
  task->DownloadFile = downloadFile;
  task->DownloadExt = sites::FileExtension(downloadFile.mid(downloadFile.lastIndexOf(QLatin1Char('/')) + 1)).toLower();
  task->OutputExt = task->DownloadExt;
  return task;
}

}  // namespace

TaskPtr DownloadTaskFromListRow(const RWebVideoItem& item, const QString& folder) {
  if (item.vid.isEmpty()) return nullptr;
  const QString file = IsSecondSite(item) ? folder + SecondSiteFileName(item.fileurl)
                                          : sites::FileNameFromTitle(item.Title, item.vid, folder);
  return NewDownloadTask(item.fileurl, file);
}

TaskPtr DownloadTaskFromAccountVideo(const RWebVideoItem& item, const QString& folder) {
  if (item.vid.isEmpty()) return nullptr;
  const QString watchPage = QLatin1String(sites::YouTubeRoot) + QStringLiteral("/watch?v=") + item.vid;
  return NewDownloadTask(watchPage, sites::FileNameFromTitle(item.Title, item.vid, folder));
}

}  // namespace tollimar
