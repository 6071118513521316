/*
 * Turns the conversion options of the task commands into settings of an add-task form.
 * ConversionCommandLineOptions builds the option list. A command first resolves --format to a
 * format item with FormatItemOption, may check the output name against it, then calls
 * ApplyConversionOptions. That call validates the bit rates, frame rate, sample rate, channels,
 * volume, target and norm, and writes them straight into the form's settings. The codecs, frame
 * size, aspect and --opt lines go into a callback that the form runs when it reads its output
 * options. Every check stops at the first bad value and leaves a message in error.
 */
#include "cli/conversion_options.h"

#include "convert/conversion_settings.h"
#include "convert/format_list.h"
#include "tasks/add_task_form.h"

#include <QRegularExpression>

namespace tollimar::cli {
namespace {

QCommandLineOption ValueOption(const char* name, const char* description, const char* value) {
  return QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(description), QString::fromLatin1(value));
}

// Names of the value-taking options that AnyConversionOptionSet looks at; it skips "format" there
// and checks the no-video and no-audio switches apart.
const QStringList kValueNames = {"format", "vcodec", "acodec", "vb", "ab", "size", "rate",
                                 "aspect", "ar", "ac", "vol", "target", "norm", "opt"};

bool IsPositiveNumber(const QString& text) {
  bool ok = false;
  return text.toDouble(&ok) > 0 && ok;
}

bool IsInteger(const QString& text, int minimum) {
  bool ok = false;
  // With minimum 0, "0" passes but "-1" fails; "1.5" fails too because toInt sets ok to false for
  // a decimal.
  return text.toInt(&ok) >= minimum && ok;
}

// The editable boxes and check boxes of the settings, as a user would fill them.
bool FillSettings(const QCommandLineParser& parser, ConversionSettings& settings, QString& error) {
  // Each row ties an option to the settings string it fills, the check its trimmed value must pass
  // and the wording of the error.
  struct Box { const char* option; QString* box; bool (*valid)(const QString&); const char* expects; };
  const Box boxes[] = {
      {"vb", &settings.ComboBox_VideoBitrate, IsPositiveNumber, "a bit rate in kbit/s"},
      {"ab", &settings.ComboBox_AudioBitrate, IsPositiveNumber, "a bit rate in kbit/s"},
      {"rate", &settings.ComboBox_VideoFrameRate, IsPositiveNumber, "frames per second"},
      {"ar", &settings.ComboBox_SampleRate, [](const QString& t) { return IsInteger(t, 1); }, "a sample rate in Hz"},
      {"ac", &settings.Edit_Channels, [](const QString& t) { return IsInteger(t, 1); }, "a number of channels"},
      {"vol", &settings.edtAudioVolume, [](const QString& t) { return IsInteger(t, 0); }, "a volume of 0 or more (256 keeps the level)"},
  };
  // An option that is not set leaves its box as the preset left it; the first invalid value ends
  // the fill, and boxes written before it stay written.
  for (const Box& box : boxes) {
    const QString name = QString::fromLatin1(box.option);
    if (!parser.isSet(name)) continue;
    const QString value = parser.value(name).trimmed();
    if (!box.valid(value)) {
      error = QStringLiteral("--%1 expects %2, not \"%3\"").arg(name, QString::fromLatin1(box.expects), value);
      return false;
    }
    *box.box = value;
  }
  // Setting --ac or --vol also ticks the check box that goes with its box; the two switches only
  // clear the video and audio check boxes, never set them.
  if (parser.isSet(QStringLiteral("ac"))) settings.CheckBox_Channels = true;
  if (parser.isSet(QStringLiteral("vol"))) settings.chkAudioVolume = true;
  if (parser.isSet(QStringLiteral("no-video"))) settings.CheckBox_Ev = false;
  if (parser.isSet(QStringLiteral("no-audio"))) settings.CheckBox_Ea = false;

  struct List { const char* option; QString* box; const QStringList& items; };
  const List lists[] = {
      {"target", &settings.ComboBox_TargetType, ConversionSettings::TargetTypeItems()},
      {"norm", &settings.ComboBox_NormType, ConversionSettings::NormTypeItems()},
  };
  for (const List& list : lists) {
    const QString name = QString::fromLatin1(list.option);
    if (!parser.isSet(name)) continue;
    // Values are lowercased before the lookup, so "DVD" matches "dvd"; the Ignore item is in the
    // list but refused as a choice.
    const QString value = parser.value(name).trimmed().toLower();
    if (!list.items.contains(value) || value == ConversionSettings::Ignore()) {
      // The message lists only the items that start with a lowercase letter, joined by "|".
      error = QStringLiteral("--%1 expects one of %2, not \"%3\"")
                  .arg(name, list.items.filter(QRegularExpression(QStringLiteral("^[a-z]"))).join(QLatin1Char('|')),
                       value);
      return false;
    }
    *list.box = value;
  }
  return true;
}

// The free-form settings the fixed lists of the settings cannot hold, read
// and checked once, applied when the form reads its settings.
struct FreeFormValues {
  // Each optional is empty when its option was not given, so ApplyTo leaves that output option as
  // the form set it.
  std::optional<QString> videoCodec;
  std::optional<QString> audioCodec;
  std::optional<QString> aspect;
  std::optional<QString> size;
  // The --opt lines in command-line order.
  QStringList extraLines;

  void ApplyTo(TOutputOptions& options) const {
    if (videoCodec) options.VideoCodec = *videoCodec;
    if (audioCodec) options.AudioCodec = *audioCodec;
    if (aspect) options.FrameAspect = *aspect;
    if (size) options.FrameSize = *size;
    // Lines are joined with newlines, with no leading newline when ExtOptions was empty; text
    // already in ExtOptions is kept ahead of them.
    for (const QString& line : extraLines)
      options.ExtOptions += (options.ExtOptions.isEmpty() ? QString() : QStringLiteral("\n")) + line;
  }
};

// Empty optional when the option is absent; a value given but blank yields an empty string, not
// nullopt.
std::optional<QString> TrimmedValue(const QCommandLineParser& parser, const QString& name) {
  if (!parser.isSet(name)) return std::nullopt;
  return parser.value(name).trimmed();
}

bool ReadFreeFormValues(const QCommandLineParser& parser, FreeFormValues& values, QString& error) {
  values.videoCodec = TrimmedValue(parser, QStringLiteral("vcodec"));
  values.audioCodec = TrimmedValue(parser, QStringLiteral("acodec"));
  values.aspect = TrimmedValue(parser, QStringLiteral("aspect"));
  // The size is lowercased before the check, so "320X240" is stored as "320x240"; "0x240" and
  // "0320x240" are refused by the leading [1-9].
  if (const auto size = TrimmedValue(parser, QStringLiteral("size"))) {
    static const QRegularExpression pattern(QStringLiteral("^[1-9][0-9]*x[1-9][0-9]*$"));
    values.size = size->toLower();
    if (!pattern.match(*values.size).hasMatch()) {
      error = QStringLiteral("--size expects WIDTHxHEIGHT, such as 320x240, not \"%1\"").arg(*values.size);
      return false;
    }
  }
  for (const QString& line : parser.values(QStringLiteral("opt"))) {
    // indexOf is -1 without '=' and 0 when the line starts with one, so "crf" and "=23" are
    // refused while "crf=23" passes; the part after '=' may be empty.
    if (line.indexOf(QLatin1Char('=')) <= 0) {
      error = QStringLiteral("--opt expects NAME=VALUE, not \"%1\"").arg(line);
      return false;
    }
    values.extraLines.append(line);
  }
  return true;
}

}  // namespace

// The option set that the download and convert parsers both add, in help order.
QList<QCommandLineOption> ConversionCommandLineOptions() {
  return {
      ValueOption("format", "Convert to this output format (such as mp4); its preset applies first.", "EXT"),
      ValueOption("vcodec", "Video encoder.", "NAME"),
      ValueOption("acodec", "Audio encoder.", "NAME"),
      ValueOption("vb", "Video bit rate in kbit/s.", "KBPS"),
      ValueOption("ab", "Audio bit rate in kbit/s.", "KBPS"),
      ValueOption("size", "Frame size.", "WxH"),
      ValueOption("rate", "Frame rate.", "FPS"),
      ValueOption("aspect", "Aspect ratio, such as 16:9.", "A"),
      ValueOption("ar", "Audio sample rate.", "HZ"),
      ValueOption("ac", "Audio channels.", "N"),
      ValueOption("vol", "Audio volume (256 keeps the level).", "N"),
      QCommandLineOption(QStringLiteral("no-video"), QStringLiteral("Leave the video out.")),
      QCommandLineOption(QStringLiteral("no-audio"), QStringLiteral("Leave the audio out.")),
      ValueOption("target", "Video CD or DVD target: vcd, svcd or dvd.", "TYPE"),
      ValueOption("norm", "Target norm: auto, pal or ntsc.", "NORM"),
      ValueOption("opt", "A further converter option (repeatable).", "NAME=VALUE"),
  };
}

// --opt counts here, since it is in kValueNames; download uses this to refuse conversion options
// without --format.
bool AnyConversionOptionSet(const QCommandLineParser& parser) {
  for (const QString& name : kValueNames)
    if (name != QLatin1String("format") && parser.isSet(name)) return true;
  return parser.isSet(QStringLiteral("no-video")) || parser.isSet(QStringLiteral("no-audio"));
}

bool FormatItemOption(const QCommandLineParser& parser, QString& item, QString& error) {
  // Cleared first so the caller sees an empty item when --format is absent.
  item.clear();
  if (!parser.isSet(QStringLiteral("format"))) return true;
  QString extension = parser.value(QStringLiteral("format")).trimmed().toLower();
  // "MP4" and ".mp4" both become ".mp4" before the lookup.
  if (!extension.startsWith(QLatin1Char('.'))) extension.prepend(QLatin1Char('.'));
  const int index = FindFormatItem(extension);
  if (index < 0) {
    QStringList known;
    // Several items can share an extension, so the message lists each extension once, without its
    // dot, in list order.
    for (const QString& each : OutputFormatItems())
      if (!known.contains(ExtensionOfItem(each).mid(1))) known << ExtensionOfItem(each).mid(1);
    error = QStringLiteral("unknown output format \"%1\"; one of: %2").arg(extension.mid(1), known.join(QLatin1Char(' ')));
    return false;
  }
  item = OutputFormatItems().at(index);
  return true;
}

bool CheckOutputMatchesFormat(const QString& formatItem, const QString& outputFileName, QString& error) {
  // An empty format or output name means there is nothing to compare.
  if (formatItem.isEmpty() || outputFileName.isEmpty()) return true;
  const QString wanted = ExtensionOfItem(formatItem);
  // For example "k.MP4" fits ".mp4", but "k.mp3" does not.
  if (outputFileName.endsWith(wanted, Qt::CaseInsensitive)) return true;
  error = QStringLiteral("the output \"%1\" does not end in \"%2\", the extension of --format %3; "
                         "name the output so or leave out --format")
              .arg(outputFileName, wanted, wanted.mid(1));
  return false;
}

bool ApplyConversionOptions(const QCommandLineParser& parser, AddTaskForm& form, QString& error) {
  // The settings are filled before the free-form values are read, so a failure in the second step
  // leaves the first step's values written.
  if (!FillSettings(parser, form.Settings, error)) return false;
  FreeFormValues values;
  if (!ReadFreeFormValues(parser, values, error)) return false;
  // The lambda holds its own copy of values, so the callback outlives this call; it replaces any
  // RefineOutputOptions set before.
  form.RefineOutputOptions = [values](TOutputOptions& options) { values.ApplyTo(options); };
  return true;
}

}  // namespace tollimar::cli
