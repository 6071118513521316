#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>

namespace tollimar {
struct AddTaskForm;
}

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

// A chosen format names the output's extension: an output file of another
// extension is refused (convert -o k.mp4 --format mp3 would put MP3 data in
// a file named .mp4). The extensions are compared without regard to case.
bool CheckOutputMatchesFormat(const QString& formatItem, const QString& outputFileName, QString& error);

// The conversion options as a user would fill the advanced settings of the
// form (its format chosen first): the boxes and check boxes, and the
// free-form values the fixed lists cannot hold (codecs, frame size, aspect,
// --opt lines), which the form applies when it reads the settings. False
// with a message when an option's value is not valid.
bool ApplyConversionOptions(const QCommandLineParser& parser, AddTaskForm& form, QString& error);

}  // namespace tollimar::cli
