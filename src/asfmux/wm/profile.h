/*
 * Declares the profile objects the writer is configured from: a stream configuration holds one
 * StreamSettings and shows it both as IWMStreamConfig and as IWMMediaProps, a profile carries a
 * version and its stream configurations, and a profile manager creates empty profiles. The writer
 * reads each stream back into a StreamSettings through ReadStreamSettings, so that struct is the
 * one shape stream data takes between a profile and the writer.
 */
#pragma once

#include <vector>

#include "kit/unknown.h"
#include "wm/wm_interfaces.h"

namespace tollimar::mux {

// The settings of one stream: type, number, bitrate, buffer window, media type.
struct StreamSettings {
  // The writer counts a stream as video only when this equals WMMEDIATYPE_Video, and the first
  // such stream in profile order carries the seek index.
  GUID stream_type{};
  WORD number = 0;
  // Bits per second; the writer sums these for the header's maximum bitrate and reports this value
  // as the stream's expected bitrate.
  DWORD bitrate = 0;
  // The writer takes the largest window among the streams as the file's preroll.
  DWORD buffer_window_ms = 0;
  CMediaType media_type;
};

class CWMStreamConfig : public CUnknown, public IWMStreamConfig, public IWMMediaProps {
 public:
  explicit CWMStreamConfig(const StreamSettings& settings);

  TOLLMUX_DECLARE_IUNKNOWN
  HRESULT NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

  HRESULT GetStreamType(GUID* type) override;
  HRESULT GetStreamNumber(WORD* number) override;
  HRESULT SetStreamNumber(WORD number) override;
  HRESULT GetBitrate(DWORD* bitrate) override;
  HRESULT SetBitrate(DWORD bitrate) override;
  HRESULT GetBufferWindow(DWORD* ms) override;
  HRESULT SetBufferWindow(DWORD ms) override;

  // Answers with the stream type, so both interfaces of one object report the same GUID.
  HRESULT GetType(GUID* type) override { return GetStreamType(type); }
  HRESULT GetMediaType(WM_MEDIA_TYPE* type, DWORD* size) override;
  HRESULT SetMediaType(const WM_MEDIA_TYPE* type) override;

  const StreamSettings& Settings() const { return settings_; }

 private:
  StreamSettings settings_;
};

class CWMProfile : public CUnknown, public IWMProfile {
 public:
  explicit CWMProfile(DWORD version);

  TOLLMUX_DECLARE_IUNKNOWN
  HRESULT NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

  HRESULT GetVersion(DWORD* version) override;
  HRESULT GetStreamCount(DWORD* count) override;
  HRESULT GetStream(DWORD index, IWMStreamConfig** config) override;
  HRESULT CreateNewStream(REFIID stream_type, IWMStreamConfig** config) override;
  HRESULT AddStream(IWMStreamConfig* config) override;

 private:
  DWORD version_;
  std::vector<ComPtr<IWMStreamConfig>> streams_;
};

class CWMProfileManager : public CUnknown, public IWMProfileManager {
 public:
  CWMProfileManager();

  TOLLMUX_DECLARE_IUNKNOWN
  HRESULT NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

  HRESULT CreateEmptyProfile(DWORD version, IWMProfile** profile) override;
};

// Reads a stream's settings back through its interfaces (the media type from IWMMediaProps).
HRESULT ReadStreamSettings(IWMStreamConfig* config, StreamSettings* settings);
// A copy of the media type a properties object holds.
HRESULT ReadMediaProps(IWMMediaProps* props, CMediaType* mt);

}  // namespace tollimar::mux
