/*
 * Parses the host tool's command line into HostOptions. Value options and flags are looked up in
 * two maps of lambdas that write into one shared options object, and each value option validates
 * its own value. Repeated options let the last one win. After all arguments are read, --help
 * returns at once and skips the checks for conflicting or missing options.
 */
#include "host/host_options.h"

#include <cstdlib>
#include <functional>
#include <map>

namespace tollimar::mux::host {

const char* const kHostUsage =
    "usage: tollmux-host -o FILE [--seconds N] [--audio-only | --video-only] [--size WxH] [--fps N]\n"
    "                    [--pixel-format rgb24|yuy2] [--input FILE] [--module PATH]\n"
    "       tollmux-host --register | --unregister [--module PATH]\n"
    "Builds a graph of test sources (a 440 Hz tone, a moving test picture or the video of\n"
    "--input) and the Tollimar ASF Muxer, writes FILE and reports the graph's events.\n";

namespace {

// The whole text must parse: "2.5" passes, while "2s" and "" fail.
bool ParseNumber(const std::string& text, double* value) {
  char* end = nullptr;
  *value = std::strtod(text.c_str(), &end);
  return !text.empty() && end && *end == '\0';
}

// Accepts "WxH" with whole numbers from 2 to 8192. "640x480" passes; "640.5x480" and "640" fail.
bool ParseSize(const std::string& text, int* width, int* height) {
  const size_t x = text.find('x');
  double w = 0, h = 0;
  if (x == std::string::npos || !ParseNumber(text.substr(0, x), &w) || !ParseNumber(text.substr(x + 1), &h))
    return false;
  if (w < 2 || h < 2 || w > 8192 || h > 8192 || w != static_cast<int>(w) || h != static_cast<int>(h)) return false;
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

}  // namespace

std::optional<HostOptions> ParseHostOptions(int argc, char** argv, std::string* error) {
  HostOptions options;
  using Setter = std::function<bool(const std::string&)>;
  const std::map<std::string, Setter> with_value = {
      {"-o", [&](const std::string& v) { options.output = v; return !v.empty(); }},
      {"--seconds", [&](const std::string& v) {
         // Marks that a length was given, which the session uses to cap file video.
         options.seconds_given = true;
         // The accepted range is above 0 up to 86,400 seconds.
         return ParseNumber(v, &options.seconds) && options.seconds > 0 && options.seconds <= 24 * 3600;
       }},
      {"--size", [&](const std::string& v) { return ParseSize(v, &options.width, &options.height); }},
      {"--fps", [&](const std::string& v) { return ParseNumber(v, &options.fps) && options.fps >= 1 && options.fps <= 240; }},
      {"--pixel-format", [&](const std::string& v) {
         // Any value other than yuy2 sets rgb24, and the check below then rejects values other
         // than rgb24.
         options.pixel_format = v == "yuy2" ? PixelFormat::kYuy2 : PixelFormat::kRgb24;
         return v == "yuy2" || v == "rgb24";
       }},
      {"--input", [&](const std::string& v) { options.input = v; return !v.empty(); }},
      {"--module", [&](const std::string& v) { options.module = v; return !v.empty(); }},
  };
  const std::map<std::string, std::function<void()>> flags = {
      {"--audio-only", [&] { options.video = false; }},
      {"--video-only", [&] { options.audio = false; }},
      {"--register", [&] { options.do_register = true; }},
      {"--unregister", [&] { options.do_unregister = true; }},
      {"--help", [&] { options.help = true; }},
      {"-h", [&] { options.help = true; }},
  };
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    // Flags are matched before value options, and take no argument.
    if (const auto flag = flags.find(name); flag != flags.end()) {
      flag->second();
      continue;
    }
    const auto option = with_value.find(name);
    if (option == with_value.end()) {
      *error = "unknown option " + name;
      return std::nullopt;
    }
    // A value option as the last argument has nothing to read.
    if (i + 1 >= argc) {
      *error = name + " needs a value";
      return std::nullopt;
    }
    const std::string value = argv[++i];
    if (!option->second(value)) {
      *error = "bad value for " + name + ": " + value;
      return std::nullopt;
    }
  }
  // Help skips every check below, even a missing -o.
  if (options.help) return options;
  // Giving both flags leaves no stream to write.
  if (!options.audio && !options.video) {
    *error = "--audio-only and --video-only exclude each other";
    return std::nullopt;
  }
  if (options.do_register && options.do_unregister) {
    *error = "--register and --unregister exclude each other";
    return std::nullopt;
  }
  if (!options.input.empty() && !options.video) {
    *error = "--input gives video, which --audio-only leaves out";
    return std::nullopt;
  }
  // Registering and unregistering need no output file.
  if (options.output.empty() && !options.do_register && !options.do_unregister) {
    *error = "-o FILE is required";
    return std::nullopt;
  }
  return options;
}

}  // namespace tollimar::mux::host
