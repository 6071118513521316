/*
 * Opens the input of a job. OpenMedia resolves an optional forced format, opens the file with
 * demuxer options and reads the stream information. OpenInputFile then picks the best video and
 * audio streams and turns the requested start and length into a microsecond offset and limit,
 * seeking when a start is given. ExpectedDurationUs combines these values with the container's
 * duration and start time.
 */
#include "convert/engine/input_file.h"

#include <algorithm>

namespace tollimar::engine {

InputContextPtr OpenMedia(const std::string& file_name, const std::string& format_name,
                          const OptionList& options, const AVIOInterruptCB& interrupt, std::string* error) {
  const AVInputFormat* format = nullptr;
  if (!format_name.empty()) {
    format = av_find_input_format(format_name.c_str());
    if (!format) {
      *error = "Unknown input format '" + format_name + "'";
      return nullptr;
    }
  }
  AVFormatContext* raw = avformat_alloc_context();
  if (!raw) {
    *error = "Out of memory";
    return nullptr;
  }
  // Set before opening, so a stop can interrupt a blocking open or the stream probe.
  raw->interrupt_callback = interrupt;
  Dictionary dictionary;
  for (const auto& [name, value] : options) dictionary.Set(name, value);
  // avformat_open_input frees the context itself when it fails.
  int result = avformat_open_input(&raw, file_name.c_str(), format, dictionary.get());
  if (result < 0) {
    *error = "Cannot open '" + file_name + "': " + AvErrorText(result);
    return nullptr;
  }
  InputContextPtr context(raw);
  result = avformat_find_stream_info(context.get(), nullptr);
  if (result < 0) {
    *error = "Cannot read the streams of '" + file_name + "': " + AvErrorText(result);
    return nullptr;
  }
  return context;
}

int64_t InputFile::ExpectedDurationUs() const {
  int64_t duration = context->duration == AV_NOPTS_VALUE ? 0 : context->duration;
  const int64_t start = context->start_time == AV_NOPTS_VALUE ? 0 : context->start_time;
  // Example: duration 60 s, start time 1 s and offset 11 s (10 s asked) give 60 - (11 - 1) = 50 s.
  // A 20 s length cuts that to 20 s, and when the duration is unknown the length alone is used.
  duration = std::max<int64_t>(0, duration - (offset_us - start));
  if (length_us >= 0) duration = duration ? std::min(duration, length_us) : length_us;
  return duration;
}

std::unique_ptr<InputFile> OpenInputFile(const InputRequest& request, const AVIOInterruptCB& interrupt,
                                         std::string* error) {
  auto input = std::make_unique<InputFile>();
  input->context = OpenMedia(request.file_name, request.format_name, request.options, interrupt, error);
  if (!input->context) return nullptr;
  AVFormatContext* context = input->context.get();
  input->file_name = request.file_name;
  input->video_stream = av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  input->audio_stream = av_find_best_stream(context, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (input->video_stream >= 0 &&
      (context->streams[input->video_stream]->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
    input->video_stream = -1;  // cover art is no video to convert
  }
  if (input->video_stream < 0 && input->audio_stream < 0) {
    *error = "'" + request.file_name + "' has no audio or video stream";
    return nullptr;
  }
  // offset_us is on the file's own clock: its start time plus the requested start. A start_ms of
  // -1 or 0 therefore means the file's first moment.
  const int64_t start = context->start_time == AV_NOPTS_VALUE ? 0 : context->start_time;
  input->offset_us = start + std::max<int64_t>(0, request.start_ms) * 1000;
  input->length_us = request.length_ms >= 0 ? request.length_ms * 1000 : -1;
  if (request.start_ms > 0) {
    // With stream index -1 the times are in AV_TIME_BASE microseconds. A max_ts equal to the
    // target allows only a seek point at or before the offset, never after it.
    avformat_seek_file(context, -1, INT64_MIN, input->offset_us, input->offset_us, 0);
  }
  return input;
}

}  // namespace tollimar::engine
