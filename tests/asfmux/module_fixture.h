#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "asf_mux_ids.h"
#include "host/host_graph.h"
#include "host/module_loader.h"
#include "host/source_filter.h"
#include "kit/media_sample.h"

namespace tollimar::mux::test {

// Media types as upstream filters propose them.
CMediaType PcmType(DWORD rate = 44100, WORD channels = 2, WORD bits = 16, bool with_average = true);
CMediaType VideoInfoType(const GUID& subtype, DWORD compression, int width = 320, int height = 240,
                         WORD bits = 24, REFERENCE_TIME frame_time = 400000, DWORD bit_rate = 0);
CMediaType Mpeg2VideoType(int width, int height, REFERENCE_TIME frame_time);
CMediaType VideoInfo2Type();

// A sample of `size` bytes (filled with a byte pattern) with optional times.
ComPtr<IMediaSample> MakeSample(LONG size, std::optional<REFERENCE_TIME> start = std::nullopt,
                                REFERENCE_TIME length = 0, bool sync = true);

constexpr REFERENCE_TIME kSecond = 10000000;

// A muxer made through the loaded module, in a graph, with sources the test
// connects and drives by hand. Temporary folder = TMPDIR and TOLLIMAR_HOME.
class MuxerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  static host::LoadedModule& Module() { return *module_; }

  // Adds a source with this type and connects it to the muxer's pin; returns the connection result.
  HRESULT Connect(const char16_t* muxer_pin, const CMediaType& type, host::CSourceOutputPin** out = nullptr);
  HRESULT SetFileName(const std::string& path);
  std::string Path(const std::string& name) const { return folder_ + "/" + name; }
  std::string LogText() const;
  int CountEvents(LONG code);

  ComPtr<IBaseFilter> muxer_;
  ComPtr<host::CHostGraph> graph_;
  std::vector<ComPtr<host::CSourceFilter>> sources_;
  std::string folder_;

 private:
  static std::unique_ptr<host::LoadedModule> module_;
};

}  // namespace tollimar::mux::test
