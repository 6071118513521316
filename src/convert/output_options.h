#pragma once

#include <QString>

namespace tollimar {

// The output settings of one conversion job: the file, the container and the
// audio and video settings, each standing for one transcoder option (named
// beside the member). Integer settings below their threshold are "not set"
// and leave the converter's own default in force.
//
// A default-constructed record is already in the initialised state, so a
// task record that is never filled cannot, say, silence its audio with a
// volume of 0. The converter's further settings (packet size, mux rate,
// crop, pad, GOP, rate-control limits, subtitles, metadata, frame hooks) are
// never set by this program and have no members here.
struct TOutputOptions {
  QString FileName;          // output file path
  QString FileExt;           // output extension with its dot, such as ".mp4"
  QString FileFormat;        // "f"; empty = guess from the file name
  QString AudioCodec;        // "acodec"; empty = the container's default
  bool DisableAudio = false; // "an"
  int AudioVolume = -1;      // "vol"; applied when 0 or more
  int AudioChannels = -1;    // "ac"; applied when above 0
  int AudioSampleRate = -1;  // "ar", Hz; applied when above 0
  int AudioBitrate = -1;     // "ab", bit/s; applied when above 0
  int AudioSync = 0;         // "async"; always 0
  QString VideoCodec;        // "vcodec"; empty = the container's default
  bool DisableVideo = false; // "vn"
  QString FrameRate;         // "r", such as "25"
  QString FrameSize;         // "s", width "x" height
  QString FrameAspect;       // "aspect", such as "16:9"
  int VideoBitrate = -1;     // "b", bit/s; applied when above 0
  int TargetType = 0;        // 0 none, 1 "vcd", 2 "svcd", 3 "dvd"
  int NormType = 0;          // 0 "auto", 1 "pal", 2 "ntsc"
  int NormDefault = 1;       // 1 = PAL, otherwise NTSC; used when "auto" cannot decide
  QString ExtOptions;        // extra transcoder options, one "name=value" per line

  // Every integer -1, every text empty, every flag off, AudioSync 0,
  // TargetType 0, NormType 0, NormDefault 1 (PAL). Every path that fills a
  // record starts from this state.
  void Initialise();

  bool operator==(const TOutputOptions&) const = default;
};

}  // namespace tollimar
