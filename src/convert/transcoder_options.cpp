/*
 * Turns an output record into an ordered list of transcoder option names and values, and parses
 * the free-text extra options into the same form. Each setting is added only when set: non-empty
 * text, a raised flag, or a number at or above its threshold.
 */
#include "convert/transcoder_options.h"

#include <QRegularExpression>

namespace tollimar {
namespace {

void AddText(TranscoderOptionList& list, const char* name, const QString& value) {
  if (!value.isEmpty()) list.append({QString::fromLatin1(name), value});
}

// The threshold decides when a number counts as set: -1 is always left out.
void AddNumber(TranscoderOptionList& list, const char* name, int value, int threshold) {
  if (value >= threshold) list.append({QString::fromLatin1(name), QString::number(value)});
}

void AddFlag(TranscoderOptionList& list, const char* name, bool value) {
  // A raised flag is sent with the value "1".
  if (value) list.append({QString::fromLatin1(name), QStringLiteral("1")});
}

void AddTarget(TranscoderOptionList& list, const TOutputOptions& options) {
  static const char* const kinds[] = {"vcd", "svcd", "dvd"};
  // Only 1 to 3 name a kind; any other TargetType adds no target options.
  if (options.TargetType < 1 || options.TargetType > 3) return;
  const QString kind = QString::fromLatin1(kinds[options.TargetType - 1]);
  list.append({QStringLiteral("target_norm_default"),
               options.NormDefault == 1 ? QStringLiteral("pal") : QStringLiteral("ntsc")});
  switch (options.NormType) {
    case 1: list.append({QStringLiteral("target"), QStringLiteral("pal-") + kind}); break;
    case 2: list.append({QStringLiteral("target"), QStringLiteral("ntsc-") + kind}); break;
    // TargetType 3 with NormType 1 gives "pal-dvd"; NormType 0 gives plain "dvd".
    default: list.append({QStringLiteral("target"), kind}); break;
  }
}

}  // namespace

TranscoderOptionList ParseOptionLines(const QString& text) {
  // "\r\n" is tried first, so a Windows line break makes one split, not an empty line.
  static const QRegularExpression line_break(QStringLiteral("\r\n|\r|\n"));
  TranscoderOptionList list;
  for (const QString& line : text.split(line_break, Qt::SkipEmptyParts)) {
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    // " b = 800k " gives name "b" and value "800k"; "an" with no "=" gives an empty value; a line
    // such as "=x" has an empty name and is skipped.
    const QString name = (equals < 0 ? line : line.left(equals)).trimmed();
    if (name.isEmpty()) continue;
    list.append({name, equals < 0 ? QString() : line.mid(equals + 1).trimmed()});
  }
  return list;
}

TranscoderOptionList TranscoderOptions(const TOutputOptions& options) {
  TranscoderOptionList list = ParseOptionLines(options.ExtOptions);
  AddText(list, "f", options.FileFormat);
  AddText(list, "acodec", options.AudioCodec);
  AddFlag(list, "an", options.DisableAudio);
  // A volume of 0 is sent, since its threshold is 0.
  AddNumber(list, "vol", options.AudioVolume, 0);
  AddNumber(list, "ac", options.AudioChannels, 1);
  AddNumber(list, "ar", options.AudioSampleRate, 1);
  AddNumber(list, "ab", options.AudioBitrate, 1);
  // The default AudioSync of 0 stays below its threshold, so "async" is never sent.
  AddNumber(list, "async", options.AudioSync, 1);
  AddText(list, "vcodec", options.VideoCodec);
  AddFlag(list, "vn", options.DisableVideo);
  AddText(list, "r", options.FrameRate);
  AddText(list, "s", options.FrameSize);
  AddText(list, "aspect", options.FrameAspect);
  AddNumber(list, "b", options.VideoBitrate, 1);
  AddTarget(list, options);
  return list;
}

}  // namespace tollimar
