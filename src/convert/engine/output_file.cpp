/*
 * Writes an output through a temporary sibling file. CheckOutputWritable tests the target first.
 * Create sets up the muxer, and Open makes the ".part" file with the final permissions and writes
 * the header. WritePacket keeps each stream's DTS rising, and Commit writes the trailer, closes
 * the file and renames it over the target. Unless Commit succeeds, the destructor discards the
 * context and deletes the temporary file, so the target is either left untouched or replaced
 * whole. One mutex serialises writes, size queries and the commit.
 */
#include "convert/engine/output_file.h"

extern "C" {
#include <libavutil/mathematics.h>
}

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace tollimar::engine {
namespace {

// The process's file creation mask, read without changing it.
mode_t CreationMask() {
  // Parses the octal value after "Umask:"; when the /proc entry cannot be read, 022 is used.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtol(line.c_str() + 6, nullptr, 8));
  }
  return 022;
}

// A new empty file beside `file_name` with a unique name; -1 with errno.
int CreateSibling(const std::string& file_name, std::string* created) {
  std::string pattern = file_name + ".XXXXXX.part";
  // A suffix length of 5 keeps ".part" after the six replaced characters, as in
  // "out.mp4.a1B2c3.part". mkstemps creates the file exclusively, so no existing file is reused.
  const int fd = ::mkstemps(pattern.data(), 5);
  if (fd >= 0) *created = pattern;
  return fd;
}

std::string SystemError(int code) { return std::strerror(code); }

}  // namespace

bool CheckOutputWritable(const std::string& file_name, std::string* error) {
  struct stat existing {};
  if (::stat(file_name.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) {
      *error = "Cannot write '" + file_name + "': it is a folder";
      return false;
    }
    if (::access(file_name.c_str(), W_OK) != 0) {
      *error = "Cannot write '" + file_name + "': " + SystemError(errno);
      return false;
    }
  }
  std::string probe;
  // A real sibling is created and deleted because the output is first written beside the target,
  // in that folder.
  const int fd = CreateSibling(file_name, &probe);
  if (fd < 0) {
    *error = "Cannot create '" + file_name + "': " + SystemError(errno);
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

OutputFile::~OutputFile() {
  if (!committed_) Discard();
}

bool OutputFile::Create(const AVOutputFormat* format, const std::string& file_name, std::string* error) {
  AVFormatContext* raw = nullptr;
  const int result = avformat_alloc_output_context2(&raw, format, nullptr, file_name.c_str());
  if (result < 0 || !raw) {
    *error = "Cannot set up the output: " + AvErrorText(result);
    return false;
  }
  context_.reset(raw);
  file_name_ = file_name;
  return true;
}

bool OutputFile::Open(AVDictionary** muxer_options, std::string* error) {
  AVFormatContext* context = context_.get();
  if (!(context->oformat->flags & AVFMT_NOFILE)) {
    const int fd = CreateSibling(file_name_, &temporary_name_);
    if (fd < 0) {
      *error = "Cannot create '" + file_name_ + "': " + SystemError(errno);
      return false;
    }
    // The file gets the permissions a newly created output would have, or
    // those of the file it replaces.
    struct stat existing {};
    // Example: with no existing target and a mask of 022, the file gets 0644; an existing 0600
    // target keeps 0600.
    const mode_t mode = ::stat(file_name_.c_str(), &existing) == 0 ? (existing.st_mode & 07777)
                                                                  : (0666 & ~CreationMask());
    ::fchmod(fd, mode);
    ::close(fd);
    // The temporary file is opened, not the target, so a job that fails before Commit leaves the
    // original as it was.
    const int result = avio_open2(&context->pb, temporary_name_.c_str(), AVIO_FLAG_WRITE, nullptr, nullptr);
    if (result < 0) {
      *error = "Cannot create '" + file_name_ + "': " + AvErrorText(result);
      return false;
    }
  }
  const int result = avformat_write_header(context, muxer_options);
  if (result < 0) {
    *error = "Cannot write the header of '" + file_name_ + "': " + AvErrorText(result);
    return false;
  }
  last_dts_.assign(context->nb_streams, AV_NOPTS_VALUE);
  return true;
}

bool OutputFile::WritePacket(AVPacket* packet, std::string* error) {
  std::lock_guard lock(mutex_);
  int64_t& last = last_dts_.at(packet->stream_index);
  if (packet->dts != AV_NOPTS_VALUE && last != AV_NOPTS_VALUE) {
    const bool equal_allowed = context_->oformat->flags & AVFMT_TS_NONSTRICT;
    // Example: with a last DTS of 100, a strict muxer needs at least 101, so a packet at 99 moves
    // to 101 and a lower pts is raised to 101. Formats with AVFMT_TS_NONSTRICT accept 100.
    const int64_t least = equal_allowed ? last : last + 1;
    if (packet->dts < least) {
      if (packet->pts != AV_NOPTS_VALUE && packet->pts < least) packet->pts = least;
      packet->dts = least;
    }
  }
  if (packet->dts != AV_NOPTS_VALUE) last = packet->dts;
  const int result = av_interleaved_write_frame(context_.get(), packet);
  if (result < 0) {
    *error = "Writing '" + file_name_ + "' failed: " + AvErrorText(result);
    return false;
  }
  return true;
}

int64_t OutputFile::BytesWritten() {
  std::lock_guard lock(mutex_);
  // After Commit closes the file, the size recorded at closing is returned.
  return context_ && context_->pb ? avio_tell(context_->pb) : final_size_;
}

bool OutputFile::Commit(std::string* error) {
  std::lock_guard lock(mutex_);
  int result = av_write_trailer(context_.get());
  if (result < 0) {
    *error = "Finishing '" + file_name_ + "' failed: " + AvErrorText(result);
    return false;
  }
  if (context_->pb && !(context_->oformat->flags & AVFMT_NOFILE)) {
    // Closing flushes the last bytes: a full disk shows here.
    final_size_ = avio_tell(context_->pb);
    result = avio_closep(&context_->pb);
    if (result < 0) {
      *error = "Finishing '" + file_name_ + "' failed: " + AvErrorText(result);
      return false;
    }
  }
  // NOFILE formats have no temporary name and skip the rename.
  if (!temporary_name_.empty() && std::rename(temporary_name_.c_str(), file_name_.c_str()) != 0) {
    *error = "Cannot replace '" + file_name_ + "': " + SystemError(errno);
    return false;
  }
  committed_ = true;
  return true;
}

void OutputFile::Discard() {
  // OutputContextDeleter closes pb before the temporary file is unlinked.
  context_.reset();  // closes the temporary file
  if (!temporary_name_.empty()) ::unlink(temporary_name_.c_str());
}

}  // namespace tollimar::engine
