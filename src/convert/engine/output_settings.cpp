/*
 * Reads transcoder options into OutputSettings. Setters maps each option name it knows to a lambda
 * that parses the value into its field and answers whether the value could be read. ApplyOption
 * looks the name up and reports a value that fails; a name it does not know never fails here but
 * is kept in `extra`, latest value per name, for the output plan to check against the codecs and
 * the muxer.
 */
#include "convert/engine/output_settings.h"

extern "C" {
#include <libavutil/parseutils.h>
#include <libavutil/pixdesc.h>
}

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

namespace tollimar::engine {
namespace {

bool ParseInt(const std::string& text, int* value) {
  char* end = nullptr;
  // Base 10 only; strtol skips leading whitespace.
  const long number = std::strtol(text.c_str(), &end, 10);
  // Rejects an empty text, any trailing character ("12a") and values outside the int range, which
  // strtol's long can hold on wider platforms.
  if (text.empty() || *end != '\0' || number < INT32_MIN || number > INT32_MAX) return false;
  *value = static_cast<int>(number);
  return true;
}

// Bit rates accept a "k" or "M" suffix ("64k", "1.5M").
bool ParseBitrate(const std::string& text, int64_t* value) {
  char* end = nullptr;
  // For example "1.5M" reads 1.5 with suffix "M" and gives 1500000; "64k" gives 64000.
  double number = std::strtod(text.c_str(), &end);
  if (text.empty() || end == text.c_str()) return false;
  const std::string suffix(end);
  if (suffix == "k" || suffix == "K") {
    number *= 1000;
  } else if (suffix == "M") {
    number *= 1000000;
  } else if (!suffix.empty()) {
    return false;
  }
  // strtod also accepts "inf" and "nan"; these, negative numbers and values above 1e12 are
  // rejected.
  if (!std::isfinite(number) || number < 0 || number > 1e12) return false;
  *value = std::llround(number);
  return true;
}

// Any other text, such as "1" or "yes", sets the flag.
bool ParseFlag(const std::string& text) { return text != "0" && text != "false"; }

bool ParseTarget(const std::string& text, OutputSettings& settings) {
  std::string kind = text;
  TargetNorm norm = TargetNorm::Auto;
  // "film-" counts as the NTSC norm. Without a prefix the norm stays Auto for the preset to
  // decide.
  for (const auto& [prefix, value] : {std::pair{"pal-", TargetNorm::Pal}, std::pair{"ntsc-", TargetNorm::Ntsc},
                                      std::pair{"film-", TargetNorm::Ntsc}}) {
    const std::string p(prefix);
    // rfind at position 0 is a starts-with test; for "pal-dvd" it strips "pal-" and leaves "dvd".
    if (kind.rfind(p, 0) == 0) {
      norm = value;
      kind = kind.substr(p.size());
    }
  }
  static const std::map<std::string, TargetKind> kinds = {
      {"vcd", TargetKind::Vcd}, {"svcd", TargetKind::Svcd}, {"dvd", TargetKind::Dvd}};
  const auto found = kinds.find(kind);
  // An unknown kind leaves target and target_norm unchanged.
  if (found == kinds.end()) return false;
  settings.target = found->second;
  settings.target_norm = norm;
  return true;
}

using Setter = std::function<bool(OutputSettings&, const std::string&)>;

const std::map<std::string, Setter>& Setters() {
  // Built once, on the first call.
  static const std::map<std::string, Setter> setters = {
      {"f", [](OutputSettings& s, const std::string& v) { s.format = v; return !v.empty(); }},
      {"acodec", [](OutputSettings& s, const std::string& v) { s.audio_codec = v; return true; }},
      {"an", [](OutputSettings& s, const std::string& v) { s.disable_audio = ParseFlag(v); return true; }},
      {"vol", [](OutputSettings& s, const std::string& v) { return ParseInt(v, &s.volume); }},
      {"ac", [](OutputSettings& s, const std::string& v) { return ParseInt(v, &s.channels); }},
      {"ar", [](OutputSettings& s, const std::string& v) { return ParseInt(v, &s.sample_rate); }},
      {"ab", [](OutputSettings& s, const std::string& v) { return ParseBitrate(v, &s.audio_bitrate); }},
      {"async", [](OutputSettings& s, const std::string& v) { return ParseInt(v, &s.audio_sync); }},
      {"vcodec", [](OutputSettings& s, const std::string& v) { s.video_codec = v; return true; }},
      {"vn", [](OutputSettings& s, const std::string& v) { s.disable_video = ParseFlag(v); return true; }},
      {"r",
       [](OutputSettings& s, const std::string& v) {
         // av_parse_video_rate takes a number, a fraction such as "30000/1001" or a named rate; a
         // zero rate is refused.
         return av_parse_video_rate(&s.frame_rate, v.c_str()) >= 0 && s.frame_rate.num > 0;
       }},
      {"s",
       [](OutputSettings& s, const std::string& v) {
         // Takes "WxH" or a named size; width and height are set together.
         return av_parse_video_size(&s.width, &s.height, v.c_str()) >= 0;
       }},
      {"aspect",
       [](OutputSettings& s, const std::string& v) {
         // Numerator and denominator are limited to 255 when a decimal is turned into a ratio;
         // both must be positive.
         return av_parse_ratio(&s.aspect, v.c_str(), 255, 0, nullptr) >= 0 && s.aspect.num > 0 &&
                s.aspect.den > 0;
       }},
      {"b", [](OutputSettings& s, const std::string& v) { return ParseBitrate(v, &s.video_bitrate); }},
      {"pix_fmt",
       [](OutputSettings& s, const std::string& v) {
         // The name is looked up as FFmpeg spells it; an unknown name gives AV_PIX_FMT_NONE and
         // fails.
         s.pix_fmt = av_get_pix_fmt(v.c_str());
         return s.pix_fmt != AV_PIX_FMT_NONE;
       }},
      {"sample_fmt",
       [](OutputSettings& s, const std::string& v) {
         s.sample_fmt = av_get_sample_fmt(v.c_str());
         return s.sample_fmt != AV_SAMPLE_FMT_NONE;
       }},
      {"target", [](OutputSettings& s, const std::string& v) { return ParseTarget(v, s); }},
      {"target_norm_default",
       [](OutputSettings& s, const std::string& v) {
         // Only "pal" or "ntsc" is accepted, exactly as written.
         if (v != "pal" && v != "ntsc") return false;
         s.norm_default = v == "pal" ? TargetNorm::Pal : TargetNorm::Ntsc;
         return true;
       }},
  };
  return setters;
}

}  // namespace

void OutputSettings::SetExtra(const std::string& name, const std::string& value) {
  // A name given again keeps its first position and takes the new value.
  for (auto& [key, old] : extra) {
    if (key == name) {
      old = value;
      return;
    }
  }
  extra.emplace_back(name, value);
}

bool ApplyOption(OutputSettings& settings, const std::string& name, const std::string& value,
                 std::string* error) {
  // Checked before the lookup so an empty name never lands in `extra`.
  if (name.empty()) {
    *error = "Empty option name";
    return false;
  }
  const auto& setters = Setters();
  const auto found = setters.find(name);
  if (found == setters.end()) {
    // Unknown names are accepted as they are; whether anything takes them is checked when the
    // output is planned.
    settings.SetExtra(name, value);
    return true;
  }
  if (!found->second(settings, value)) {
    *error = "Invalid value '" + value + "' for option '" + name + "'";
    return false;
  }
  return true;
}

}  // namespace tollimar::engine
