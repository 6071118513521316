#pragma once

// The --json form of a video item, shared by the commands that list videos.

#include "account/video_records.h"

#include <QJsonObject>

namespace tollimar::cli {

// The 16 slots of the item under their own names.
inline QJsonObject VideoItemJson(const RWebVideoItem& item) {
  return QJsonObject{
      {QStringLiteral("PageToken"), item.PageToken}, {QStringLiteral("vid"), item.vid},
      {QStringLiteral("Title"), item.Title},         {QStringLiteral("Description"), item.Description},
      {QStringLiteral("DateAdded"), item.DateAdded}, {QStringLiteral("Duration"), item.Duration},
      {QStringLiteral("Views"), item.Views},         {QStringLiteral("Rating"), item.Rating},
      {QStringLiteral("Comments"), item.Comments},   {QStringLiteral("Responses"), item.Responses},
      {QStringLiteral("Privacy"), item.Privacy},     {QStringLiteral("RawFile"), item.RawFile},
      {QStringLiteral("Messages"), item.Messages},   {QStringLiteral("imgurl"), item.imgurl},
      {QStringLiteral("fileurl"), item.fileurl},     {QStringLiteral("sitetype"), item.sitetype},
  };
}

}  // namespace tollimar::cli
