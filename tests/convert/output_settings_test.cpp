// The converter's reading of transcoder options, as a table.

#include "convert/engine/output_settings.h"

#include <gtest/gtest.h>

namespace tollimar::engine {
namespace {

// Bit rates accept a decimal number with an optional k, K or M suffix for thousands or millions:
// 12.2k gives 12200 and 1.5M gives 1500000. A refused value must be quoted in the error.
TEST(OutputSettingsOption, ValuesAreReadAsFfmpegReadsThem) {
  struct Case {
    const char* name;
    const char* value;
    bool accepted;
    // A pointer to member, so one table can check both bit rate fields.
    int64_t OutputSettings::*number;
    int64_t expected;
  };
  const Case cases[] = {
      {"ab", "64k", true, &OutputSettings::audio_bitrate, 64000},
      {"ab", "64K", true, &OutputSettings::audio_bitrate, 64000},
      {"ab", "128000", true, &OutputSettings::audio_bitrate, 128000},
      {"ab", "12.2k", true, &OutputSettings::audio_bitrate, 12200},
      {"b", "1.5M", true, &OutputSettings::video_bitrate, 1500000},
      {"b", "800k", true, &OutputSettings::video_bitrate, 800000},
      {"b", "fast", false, &OutputSettings::video_bitrate, -1},
      {"b", "64q", false, &OutputSettings::video_bitrate, -1},
      {"b", "-5k", false, &OutputSettings::video_bitrate, -1},
      {"b", "", false, &OutputSettings::video_bitrate, -1},
  };
  for (const Case& c : cases) {
    OutputSettings settings;
    std::string error;
    EXPECT_EQ(ApplyOption(settings, c.name, c.value, &error), c.accepted) << c.name << "=" << c.value;
    if (c.accepted) {
      EXPECT_EQ(settings.*c.number, c.expected) << c.name << "=" << c.value;
    } else {
      EXPECT_NE(error.find(c.value), std::string::npos) << error;
    }
  }
}

// The error text must be empty exactly when the option is accepted, so every refusal writes an
// error and an accepted option leaves it empty.
TEST(OutputSettingsOption, IntegersSizesRatesAndNamesAreChecked) {
  struct Case {
    const char* name;
    const char* value;
    bool accepted;
  };
  const Case cases[] = {
      {"ac", "2", true},         {"ac", "2.5", false},   {"ar", "44100", true},  {"ar", "44.1k", false},
      {"vol", "256", true},      {"vol", "loud", false}, {"s", "320x240", true}, {"s", "qcif", true},
      {"s", "320by240", false},  {"r", "25", true},      {"r", "30000/1001", true}, {"r", "0", false},
      {"aspect", "16:9", true},  {"aspect", "0:1", false}, {"pix_fmt", "rgb24", true},
      {"pix_fmt", "rgb25", false}, {"target", "pal-vcd", true}, {"target", "vhs", false},
      {"", "1", false},
  };
  for (const Case& c : cases) {
    OutputSettings settings;
    std::string error;
    EXPECT_EQ(ApplyOption(settings, c.name, c.value, &error), c.accepted) << c.name << "=" << c.value;
    EXPECT_EQ(error.empty(), c.accepted) << c.name << "=" << c.value;
  }
}

// Names ApplyOption does not read itself go to `extra`. A repeated name replaces its value where
// it first appeared, so g keeps first place with 250.
TEST(OutputSettingsOption, OtherOptionsAreKeptForTheEncodersLatestValueWins) {
  OutputSettings settings;
  std::string error;
  for (const auto& [name, value] : {std::pair{"g", "12"}, std::pair{"maxrate", "1M"}, std::pair{"g", "250"}}) {
    ASSERT_TRUE(ApplyOption(settings, name, value, &error));
  }
  const OptionList expected = {{"g", "250"}, {"maxrate", "1M"}};
  EXPECT_EQ(settings.extra, expected);
}

// The norm comes from the value's prefix: a bare name gives Auto, pal- gives Pal, and both ntsc-
// and film- give Ntsc.
TEST(OutputSettingsOption, TargetsCarryTheirNorm) {
  struct Case {
    const char* value;
    TargetKind kind;
    TargetNorm norm;
  };
  const Case cases[] = {{"vcd", TargetKind::Vcd, TargetNorm::Auto},
                        {"pal-svcd", TargetKind::Svcd, TargetNorm::Pal},
                        {"ntsc-dvd", TargetKind::Dvd, TargetNorm::Ntsc},
                        {"film-dvd", TargetKind::Dvd, TargetNorm::Ntsc}};
  for (const Case& c : cases) {
    OutputSettings settings;
    std::string error;
    ASSERT_TRUE(ApplyOption(settings, "target", c.value, &error)) << c.value;
    EXPECT_EQ(settings.target, c.kind) << c.value;
    EXPECT_EQ(settings.target_norm, c.norm) << c.value;
  }
}

}  // namespace
}  // namespace tollimar::engine
