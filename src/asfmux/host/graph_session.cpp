/*
 * Runs one muxing session for the host tool. It builds sources from the options (a file's video or
 * a test pattern, plus a sine tone) and creates the muxer from the loaded module. Each source's
 * output is connected to the muxer pin named for it, and the muxer gets the output file name. The
 * session then pauses and runs the filters and pushes each source's samples on its own thread,
 * which waits its turn on a shared StreamClock. It waits for the muxer's completion event and
 * stops all filters, then prints the events, source failures and a summary.
 */
#include "host/graph_session.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "asf_mux_ids.h"
#include "host/file_video_source.h"
#include "host/host_graph.h"
#include "host/source_filter.h"
#include "host/stream_clock.h"
#include "kit/wide_text.h"

namespace tollimar::mux::host {

namespace {

// Reference time counts 100 ns units, so one second is 10^7.
constexpr REFERENCE_TIME kUnitsPerSecond = 10000000;
constexpr REFERENCE_TIME kStreamWindow = kUnitsPerSecond / 2;
// Counted from the moment all pump threads have joined.
constexpr auto kCompletionTimeout = std::chrono::seconds(10);

std::string Code(HRESULT hr) {
  char text[16];
  // Example: E_FAIL prints as 0x80004005.
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
  return text;
}

struct Source {
  ComPtr<CSourceFilter> filter;
  const char16_t* muxer_pin;
  // Counts samples the pin accepted.
  int64_t delivered = 0;
  // Holds the error that ended the pump; it stays S_OK at a clean end of data.
  HRESULT failure = S_OK;
};

// Pushes one source's samples, keeping step with the other streams, then ends its stream.
void PumpSource(Source& source, int index, StreamClock& clock) {
  CSourceOutputPin* pin = source.filter->OutputPin();
  while (true) {
    HRESULT error = S_OK;
    ComPtr<IMediaSample> sample = source.filter->Generator().Next(&error);
    if (!sample) {
      source.failure = error;
      break;
    }
    REFERENCE_TIME start = 0, stop = 0;
    sample->GetTime(&start, &stop);
    // Waits on the shared clock before each delivery, using the sample's start time.
    clock.WaitTurn(index, start);
    const HRESULT hr = pin->Deliver(sample.Get());
    // Any success code other than S_OK also ends the pump, recorded as E_ABORT so it is reported
    // as a failure.
    if (hr != S_OK) {
      source.failure = FAILED(hr) ? hr : E_ABORT;
      break;
    }
    source.filter->Position() = stop;
    ++source.delivered;
  }
  // Runs after both end of data and failure, so the muxer always gets end of stream from each
  // source.
  clock.Finished(index);
  pin->DeliverEndOfStream();
}

HRESULT ConnectSource(Source& source, IBaseFilter* muxer) {
  ComPtr<IPin> input;
  HRESULT hr = muxer->FindPin(source.muxer_pin, input.Out());
  if (FAILED(hr)) return hr;
  return source.filter->OutputPin()->Connect(input.Get(), &source.filter->Generator().MediaType());
}

void DisconnectSource(Source& source) {
  ComPtr<IPin> input;
  // Disconnects the muxer's input as well as the output, so both ends forget the connection.
  if (SUCCEEDED(source.filter->OutputPin()->ConnectedTo(input.Out()))) input->Disconnect();
  source.filter->OutputPin()->Disconnect();
}

}  // namespace

int RunGraphSession(const HostOptions& options, const LoadedModule& module, std::ostream& out, std::ostream& err) {
  // Example: 2.5 seconds gives 25,000,000 units.
  const auto limit = static_cast<REFERENCE_TIME>(options.seconds * kUnitsPerSecond);
  std::vector<Source> sources;
  // A file's video replaces this with the file's own duration, so the tone lasts as long as the
  // video.
  REFERENCE_TIME duration = limit;
  if (options.video) {
    std::unique_ptr<SampleGenerator> video;
    if (!options.input.empty()) {
      std::string error;
      // Caps the file only when --seconds was given; a limit of 0 serves the whole file.
      video = OpenFileVideo(options.input, options.seconds_given ? limit : 0, &error);
      if (!video) {
        err << "tollmux-host: " << error << "\n";
        return 1;
      }
      duration = video->Duration();
    } else {
      video = MakePatternVideo(limit, options.width, options.height, options.fps, options.pixel_format);
    }
    sources.push_back({ComPtr<CSourceFilter>(new CSourceFilter(std::move(video), u"Output")), u"Video In"});
  }
  if (options.audio)
    sources.push_back({ComPtr<CSourceFilter>(new CSourceFilter(MakeSineAudio(duration), u"Output")), u"Audio In"});

  ComPtr<IBaseFilter> muxer;
  HRESULT hr = module.CreateInstance(CLSID_AsfMuxer, IID_IBaseFilter, muxer.OutVoid());
  if (FAILED(hr)) {
    err << "tollmux-host: cannot create the muxer: " << Code(hr) << "\n";
    return 1;
  }
  ComPtr<CHostGraph> graph(new CHostGraph());
  graph->AddFilter(muxer.Get(), u"Tollimar ASF Muxer");
  for (Source& source : sources) {
    graph->AddFilter(source.filter.Get(), u"Source");
    hr = ConnectSource(source, muxer.Get());
    if (FAILED(hr)) {
      err << "tollmux-host: cannot connect to " << WideToUtf8(source.muxer_pin) << ": " << Code(hr) << "\n";
      return 1;
    }
  }
  ComPtr<IFileSinkFilter> sink;
  hr = muxer.As(IID_IFileSinkFilter, &sink);
  // The output path is converted from UTF-8 to wide text for the sink.
  if (SUCCEEDED(hr)) hr = sink->SetFileName(Utf8ToWide(options.output).c_str(), nullptr);
  if (FAILED(hr)) {
    err << "tollmux-host: the file name is refused: " << Code(hr) << "\n";
    for (Source& source : sources) DisconnectSource(source);
    return 1;
  }

  const auto began = std::chrono::steady_clock::now();
  int exit_code = 0;
  // The muxer is paused before the sources run.
  hr = muxer->Pause();
  if (FAILED(hr)) {
    err << "tollmux-host: cannot start " << options.output << ": " << Code(hr) << "\n";
    exit_code = 1;
  } else {
    for (Source& source : sources) source.filter->Run(0);
    muxer->Run(0);
    StreamClock clock(static_cast<int>(sources.size()), kStreamWindow);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < sources.size(); ++i)
      threads.emplace_back(PumpSource, std::ref(sources[i]), static_cast<int>(i), std::ref(clock));
    // All sources have delivered end of stream before the wait for EC_COMPLETE begins.
    for (std::thread& thread : threads) thread.join();
    if (!graph->WaitForEvent(EC_COMPLETE, kCompletionTimeout)) {
      err << "tollmux-host: the muxer did not report completion\n";
      exit_code = 1;
    }
  }
  // Runs after both failure and success, so the muxer is stopped before the events are read.
  graph->StopAll();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

  for (const GraphEvent& event : graph->Events())
    out << "event " << EventName(event.code) << " " << Code(static_cast<HRESULT>(event.param1)) << "\n";
  for (Source& source : sources) {
    if (FAILED(source.failure)) {
      err << "tollmux-host: " << WideToUtf8(source.muxer_pin) << " stopped: " << Code(source.failure) << "\n";
      exit_code = 1;
    }
  }
  if (exit_code == 0) {
    out << "wrote " << options.output << ":";
    for (Source& source : sources)
      out << " " << source.delivered << (source.muxer_pin == std::u16string(u"Audio In") ? " audio" : " video")
          << " samples,";
    char timing[64];
    // Media time is the planned duration, not a measured one. Example: " 2.50 s of media in 0.31
    // s".
    std::snprintf(timing, sizeof timing, " %.2f s of media in %.2f s\n", static_cast<double>(duration) / kUnitsPerSecond, wall);
    out << timing;
  }
  for (Source& source : sources) DisconnectSource(source);
  return exit_code;
}

}  // namespace tollimar::mux::host
