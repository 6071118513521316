#pragma once

#include "convert/engine/ffmpeg_handles.h"
#include "convert/engine/output_settings.h"

#include <memory>
#include <string>

namespace tollimar::engine {

struct InputRequest {
  std::string file_name;
  std::string format_name;  // empty: detect
  int64_t start_ms = -1;
  int64_t length_ms = -1;
  OptionList options;  // demuxer options
};

// Opens a media file (or device, such as lavfi) and reads its stream
// information. Null with `error` set when it is no media FFmpeg can read.
InputContextPtr OpenMedia(const std::string& file_name, const std::string& format_name,
                          const OptionList& options, const AVIOInterruptCB& interrupt, std::string* error);

// An opened input of a job with the streams it converts.
struct InputFile {
  InputContextPtr context;
  std::string file_name;
  int video_stream = -1;
  int audio_stream = -1;
  int64_t offset_us = 0;   // input time that becomes output time 0
  int64_t length_us = -1;  // output time limit; below 0: to the end

  // The output time the job will write, 0 when unknown.
  int64_t ExpectedDurationUs() const;
};

std::unique_ptr<InputFile> OpenInputFile(const InputRequest& request, const AVIOInterruptCB& interrupt,
                                         std::string* error);

}  // namespace tollimar::engine
