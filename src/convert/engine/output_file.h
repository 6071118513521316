#pragma once

#include "convert/engine/ffmpeg_handles.h"

#include <mutex>
#include <string>
#include <vector>

namespace tollimar::engine {

// Fails with a message when no file can be written at `file_name`: a
// folder in the way, a folder that is missing or refuses new files, a file
// that may not be written. Leaves nothing behind.
bool CheckOutputWritable(const std::string& file_name, std::string* error);

// The output of one job. The muxer writes to a temporary file beside the
// output, which replaces the output only when Commit() succeeds; when the
// object goes without a commit, the temporary file goes with it and a file
// that was at the output stays as it was.
//
// Packets may come from several threads: WritePacket serialises them under
// its own lock and keeps each stream's decode times increasing, moving a
// packet that would step back to just after its predecessor.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Allocates the muxer; streams are added to context() before Open().
  bool Create(const AVOutputFormat* format, const std::string& file_name, std::string* error);
  AVFormatContext* context() const { return context_.get(); }
  // Opens the temporary file and writes the header.
  bool Open(AVDictionary** muxer_options, std::string* error);

  // The packet's times are in its output stream's time base.
  bool WritePacket(AVPacket* packet, std::string* error);
  int64_t BytesWritten();

  // Writes the trailer, closes the file and puts it in the output's place.
  bool Commit(std::string* error);

 private:
  void Discard();

  OutputContextPtr context_;
  std::string file_name_;
  std::string temporary_name_;  // empty: the muxer writes the output itself
  std::mutex mutex_;            // guards the muxer and last_dts_ once Open() returned
  std::vector<int64_t> last_dts_;
  int64_t final_size_ = 0;  // once the file is closed
  bool committed_ = false;
};

}  // namespace tollimar::engine
