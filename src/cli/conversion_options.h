#pragma once

#include "convert/output_options.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>

#include <optional>

namespace tollimar::cli {

// The conversion options of the task commands:
//   --format EXT (".mp4" or "mp4": one of the output format list's items),
//   --vcodec NAME, --acodec NAME, --vb KBPS, --ab KBPS, --size WxH,
//   --rate FPS, --aspect A, --ar HZ, --ac N, --vol N, --no-video,
//   --no-audio, --target vcd|svcd|dvd, --norm auto|pal|ntsc,
//   --opt NAME=VALUE (repeatable).
QList<QCommandLineOption> ConversionCommandLineOptions();

// Whether any conversion option other than --format is set.
bool AnyConversionOptionSet(const QCommandLineParser& parser);

// The format item `--format` names (".mp4\iPod PSP iPhone Video"); empty when
// the option is not set. False with a message when it names no item.
bool FormatItemOption(const QCommandLineParser& parser, QString& item, QString& error);

// The output options of a conversion to `fileName` with the format list item
// `item` (empty: no item, no preset; the extension is then `extension`): the
// item's preset first, then the options given, then the completion every job
// gets (".gif" adds "pix_fmt=rgb24"). Nothing and a message when an option's
// value is not valid.
std::optional<TOutputOptions> ConversionOutputOptions(const QCommandLineParser& parser, const QString& item,
                                                      const QString& fileName, const QString& extension,
                                                      QString& error);

}  // namespace tollimar::cli
