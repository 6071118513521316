/*
 * Writes a small MPEG-4 part 2 AVI clip with libavcodec and libavformat for tests that need
 * compressed input. Custom deleters own the codec, frame, packet and output contexts, so each
 * early false return frees them. Each frame is painted, sent to the encoder, and its ready packets
 * are passed by Drain to the muxer. A final null frame drains the encoder before the trailer is
 * written.
 */
#include "compressed_clip.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <memory>

namespace tollimar::mux::test {

namespace {
struct CodecFree {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
// The I/O context is closed only when it was opened, and before the context is freed, because
// avformat_free_context leaves pb alone.
struct OutputFree {
  void operator()(AVFormatContext* f) const {
    if (f->pb) avio_closep(&f->pb);
    avformat_free_context(f);
  }
};

// Collects packets until the encoder has none ready or has reached its end, and rescales each from
// the codec base to the stream base; pts 3 at 1/25 would become 120 at 1/1000. It returns false
// only when the muxer fails.
bool Drain(AVCodecContext* codec, AVFormatContext* output, AVStream* stream, AVPacket* packet) {
  while (avcodec_receive_packet(codec, packet) == 0) {
    av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
    packet->stream_index = stream->index;
    if (av_interleaved_write_frame(output, packet) < 0) return false;
  }
  return true;
}
}  // namespace

bool WriteMpeg4Clip(const std::string& path, int frames, int width, int height, int fps, int gop) {
  const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (!encoder) return false;
  AVFormatContext* raw = nullptr;
  // The container is chosen by name, whatever the path's extension.
  if (avformat_alloc_output_context2(&raw, nullptr, "avi", path.c_str()) < 0) return false;
  std::unique_ptr<AVFormatContext, OutputFree> output(raw);
  std::unique_ptr<AVCodecContext, CodecFree> codec(avcodec_alloc_context3(encoder));
  codec->width = width;
  codec->height = height;
  codec->time_base = {1, fps};
  codec->framerate = {fps, 1};
  codec->pix_fmt = AV_PIX_FMT_YUV420P;
  codec->gop_size = gop;
  // With no B-frames, packets leave the encoder in presentation order.
  codec->max_b_frames = 0;
  codec->bit_rate = 400000;
  if (output->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(codec.get(), encoder, nullptr) < 0) return false;
  AVStream* stream = avformat_new_stream(output.get(), nullptr);
  avcodec_parameters_from_context(stream->codecpar, codec.get());
  // The muxer may change this base when the header is written, which is why Drain rescales.
  stream->time_base = codec->time_base;
  if (avio_open(&output->pb, path.c_str(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(output.get(), nullptr) < 0)
    return false;
  std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
  frame->format = codec->pix_fmt;
  frame->width = width;
  frame->height = height;
  if (av_frame_get_buffer(frame.get(), 0) < 0) return false;
  std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
  for (int i = 0; i < frames; ++i) {
    // The encoder may still hold the previous frame's buffer, so a private copy is made before
    // painting.
    if (av_frame_make_writable(frame.get()) < 0) return false;
    for (int plane = 0; plane < 3; ++plane) {
      // 4:2:0 chroma planes are half size in both directions and filled with 128, so the picture
      // is grey. Luma is a diagonal gradient that shifts by 3 each frame: at frame 2, x = 10 and y
      // = 5 gives 21.
      const int rows = plane ? height / 2 : height;
      const int columns = plane ? width / 2 : width;
      for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
          frame->data[plane][y * frame->linesize[plane] + x] = static_cast<uint8_t>(plane ? 128 : (x + y + 3 * i) & 0xFF);
    }
    // pts counts frames in the 1/fps base.
    frame->pts = i;
    if (avcodec_send_frame(codec.get(), frame.get()) < 0 || !Drain(codec.get(), output.get(), stream, packet.get()))
      return false;
  }
  // A null frame puts the encoder into draining, and Drain then collects the packets still
  // buffered.
  if (avcodec_send_frame(codec.get(), nullptr) < 0 || !Drain(codec.get(), output.get(), stream, packet.get()))
    return false;
  return av_write_trailer(output.get()) == 0;
}

}  // namespace tollimar::mux::test
