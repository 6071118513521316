#pragma once

#include <optional>
#include <string>

#include "host/test_sources.h"

namespace tollimar::mux::host {

struct HostOptions {
  std::string output;
  double seconds = 10;
  bool seconds_given = false;
  bool audio = true;
  bool video = true;
  int width = 320;
  int height = 240;
  double fps = 25;
  PixelFormat pixel_format = PixelFormat::kRgb24;
  std::string input;
  std::string module;  // empty: tollmux.ax beside the host
  bool do_register = false;
  bool do_unregister = false;
  bool help = false;
};

// The options, or nothing with *error telling what is wrong.
std::optional<HostOptions> ParseHostOptions(int argc, char** argv, std::string* error);

extern const char* const kHostUsage;

}  // namespace tollimar::mux::host
