/*
 * Reads video packets from a media file with libavformat and serves them, not decoded, as media
 * samples timed in 100 ns units. OpenFileVideo opens the file, picks its best video stream and
 * looks up a RIFF four-character code for the codec, refusing codecs that have none. FileVideo
 * builds a video info header from the stream's parameters. On each Next it reads until a packet of
 * that stream turns up, rebases its time so the first packet starts at zero, and copies it into a
 * new sample. A positive limit caps both the reported duration and the samples served.
 */
#include "host/file_video_source.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <cstring>
#include <vector>

#include "kit/media_sample.h"

namespace tollimar::mux::host {

namespace {

// A time base of 100 ns, so av_rescale_q converts stream times into reference time.
constexpr AVRational kUnits = {1, 10000000};

struct InputCloser {
  // avformat_close_input takes the pointer's address, hence the local copy.
  void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct PacketFree {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

class FileVideo : public SampleGenerator {
 public:
  FileVideo(std::unique_ptr<AVFormatContext, InputCloser> input, int stream, DWORD fourcc, REFERENCE_TIME limit)
      : input_(std::move(input)), stream_(stream), limit_(limit), packet_(av_packet_alloc()) {
    const AVStream* st = input_->streams[stream];
    const AVCodecParameters* par = st->codecpar;
    const AVRational rate = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
    // Example: 25/1 fps inverts to 1/25 s, which is 400,000 units; 30000/1001 gives 333,667. With
    // no usable rate, the 25 fps frame time is used.
    frame_time_ = rate.num > 0 ? av_rescale_q(1, av_inv_q(rate), kUnits) : 400000;
    // The format block holds the header followed by the codec's extradata; a negative extradata
    // size counts as none.
    std::vector<uint8_t> format(sizeof(VIDEOINFOHEADER) + static_cast<size_t>(std::max(par->extradata_size, 0)));
    auto* vih = reinterpret_cast<VIDEOINFOHEADER*>(format.data());
    vih->rcSource = {0, 0, par->width, par->height};
    vih->rcTarget = vih->rcSource;
    vih->dwBitRate = static_cast<DWORD>(std::max<int64_t>(par->bit_rate, 0));
    vih->AvgTimePerFrame = frame_time_;
    // biSize includes the trailing extradata: 40 bytes plus 34 bytes of extradata gives 74.
    vih->bmiHeader.biSize = static_cast<DWORD>(sizeof(BITMAPINFOHEADER) + format.size() - sizeof(VIDEOINFOHEADER));
    vih->bmiHeader.biWidth = par->width;
    vih->bmiHeader.biHeight = par->height;
    vih->bmiHeader.biPlanes = 1;
    // 24 bits is used when the stream gives no coded bit depth.
    vih->bmiHeader.biBitCount = static_cast<WORD>(par->bits_per_coded_sample ? par->bits_per_coded_sample : 24);
    vih->bmiHeader.biCompression = fourcc;
    if (par->extradata_size > 0)
      std::memcpy(format.data() + sizeof(VIDEOINFOHEADER), par->extradata, static_cast<size_t>(par->extradata_size));
    type_.majortype = MEDIATYPE_Video;
    type_.subtype = SubtypeFromFourCC(fourcc);
    type_.formattype = FORMAT_VideoInfo;
    type_.bTemporalCompression = TRUE;
    type_.SetFormat(format.data(), static_cast<uint32_t>(format.size()));
    // Takes the stream's duration first, then the container's (in AV_TIME_BASE units), and
    // otherwise 0 for unknown.
    duration_ = st->duration != AV_NOPTS_VALUE ? av_rescale_q(st->duration, st->time_base, kUnits)
                : input_->duration != AV_NOPTS_VALUE ? av_rescale_q(input_->duration, AV_TIME_BASE_Q, kUnits)
                                                      : 0;
    // An unknown duration takes the limit, so the session still has a length to report.
    if (limit_ > 0 && (duration_ == 0 || duration_ > limit_)) duration_ = limit_;
  }

  const CMediaType& MediaType() const override { return type_; }
  REFERENCE_TIME Duration() const override { return duration_; }

  ComPtr<IMediaSample> Next(HRESULT* error) override {
    *error = S_OK;
    while (true) {
      // The one packet is reused, so the previous contents are released before each read.
      av_packet_unref(packet_.get());
      const int read = av_read_frame(input_.get(), packet_.get());
      // End of file returns null with *error left at S_OK; any other read failure sets E_FAIL.
      if (read == AVERROR_EOF) return nullptr;
      if (read < 0) {
        *error = E_FAIL;
        return nullptr;
      }
      if (packet_->stream_index == stream_) break;
    }
    const AVStream* st = input_->streams[stream_];
    // Uses pts, then dts, and if both are missing the previous packet's stop time.
    const int64_t stamp = packet_->pts != AV_NOPTS_VALUE ? packet_->pts : packet_->dts;
    REFERENCE_TIME start = stamp == AV_NOPTS_VALUE ? next_start_ : av_rescale_q(stamp, st->time_base, kUnits);
    if (first_start_ == AV_NOPTS_VALUE) first_start_ = start;
    // Example: a first pts of 2.0 s makes the first sample start at 0, and a packet at 2.04 s
    // start at 400,000.
    start -= first_start_;
    // Packets at or past the limit end the stream as a normal end of data.
    if (limit_ > 0 && start >= limit_) return nullptr;
    const REFERENCE_TIME length = packet_->duration > 0 ? av_rescale_q(packet_->duration, st->time_base, kUnits) : frame_time_;
    REFERENCE_TIME stop = start + length;
    // Stored before rebasing, because it stands in for a missing stamp that is rebased again on
    // the next call.
    next_start_ = stop + first_start_;
    ComPtr<IMediaSample> sample = CMediaSample::Create(packet_->size);
    if (!sample) {
      *error = E_OUTOFMEMORY;
      return nullptr;
    }
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    std::memcpy(data, packet_->data, static_cast<size_t>(packet_->size));
    sample->SetActualDataLength(packet_->size);
    sample->SetTime(&start, &stop);
    // The sync point follows libavformat's key-frame flag.
    sample->SetSyncPoint((packet_->flags & AV_PKT_FLAG_KEY) ? TRUE : FALSE);
    return sample;
  }

 private:
  std::unique_ptr<AVFormatContext, InputCloser> input_;
  int stream_;
  REFERENCE_TIME limit_;
  std::unique_ptr<AVPacket, PacketFree> packet_;
  REFERENCE_TIME frame_time_ = 400000;
  REFERENCE_TIME duration_ = 0;
  // AV_NOPTS_VALUE means no packet has been served yet.
  REFERENCE_TIME first_start_ = AV_NOPTS_VALUE;
  REFERENCE_TIME next_start_ = 0;
  CMediaType type_;
};

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace

std::unique_ptr<SampleGenerator> OpenFileVideo(const std::string& path, REFERENCE_TIME limit, std::string* error) {
  AVFormatContext* raw = nullptr;
  int result = avformat_open_input(&raw, path.c_str(), nullptr, nullptr);
  if (result < 0) {
    *error = "cannot open " + path + ": " + AvError(result);
    return nullptr;
  }
  // From here the context is owned and closed on every early return.
  std::unique_ptr<AVFormatContext, InputCloser> input(raw);
  result = avformat_find_stream_info(input.get(), nullptr);
  if (result < 0) {
    *error = "cannot read " + path + ": " + AvError(result);
    return nullptr;
  }
  const int stream = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (stream < 0) {
    *error = path + " has no video stream";
    return nullptr;
  }
  const AVCodecParameters* par = input->streams[stream]->codecpar;
  const AVCodecTag* const tables[] = {avformat_get_riff_video_tags(), nullptr};
  // The table list ends with null; a result of 0 means the codec has no RIFF tag.
  const unsigned fourcc = av_codec_get_tag(tables, par->codec_id);
  if (fourcc == 0) {
    *error = std::string("the video codec ") + avcodec_get_name(par->codec_id) +
             " of " + path + " has no four-character code to be written with";
    return nullptr;
  }
  return std::make_unique<FileVideo>(std::move(input), stream, fourcc, limit);
}

}  // namespace tollimar::mux::host
