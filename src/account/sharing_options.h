#pragma once

// The sharing options of an upload or an edit as a command line names them,
// applied to the record the site's forms are built from:
//   --private                      field_privacy "private"
//   --comments Yes|Friends|Kinda|No, --comment-voting Yes|No,
//   --responses Yes|Kinda|No, --ratings Yes|No, --embedding Yes|No,
//   --syndication Yes|No           the allow_* fields
//   --recorded YYYY-MM-DD          the recording date (day, month, year)
// Values are accepted in any letter case and stored in the site's spelling.

#include "account/video_records.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>

namespace tollimar::account {

QList<QCommandLineOption> SharingCommandLineOptions();

// Applies the options that are set. False with a message naming the option
// when a value is not one of its allowed values; the record is then left
// partly changed and should not be used.
bool ApplySharingOptions(const QCommandLineParser& parser, RYoutubeUploadParameter& record, QString& error);

// The refusal of an edit that would post a sharing option nobody knows:
// empty when the record holds every one of them, else a message naming the
// options to give ("--private or --public" for the privacy). The record of
// an edit leaves unknown (empty) what the site's pages did not show.
QString UnknownSharingRefusal(const RYoutubeUploadParameter& record);

}  // namespace tollimar::account
