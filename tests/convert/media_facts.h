#pragma once

#include <QString>

namespace tollimar::test {

// What a media file holds, read back with libavformat.
struct MediaFacts {
  bool opened = false;
  QString container;    // demuxer name
  QString video_codec;  // empty: no video stream
  QString audio_codec;  // empty: no audio stream
  QString pixel_format;
  int width = 0;
  int height = 0;
  double frame_rate = 0;
  double display_aspect = 0;  // width / height as shown
  int sample_rate = 0;
  int channels = 0;
  double duration = 0;  // seconds, from the packets themselves
  int video_packets = 0;
  // Bits per second of each stream's packets over the stream's own span.
  double video_bitrate = 0;
  double audio_bitrate = 0;
};

// `demuxer` forces the reader, for raw streams whose probe would guess
// another one (a raw MJPEG stream reads as a JPEG picture pipe).
MediaFacts ReadMediaFacts(const QString& path, const char* demuxer = nullptr);

// The largest absolute sample of the first audio stream, 0..1; -1 when the
// sound cannot be decoded.
double AudioPeak(const QString& path);

}  // namespace tollimar::test
