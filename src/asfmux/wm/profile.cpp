/*
 * Implements in-memory profile objects. A manager creates empty profiles, a profile creates and
 * collects stream configurations, and each configuration holds one StreamSettings exposed through
 * IWMStreamConfig and IWMMediaProps. AddStream reads a configuration back through those interfaces
 * and stores a fresh copy, so later changes to the caller's object do not reach the profile.
 */
#include "wm/profile.h"

#include <cstddef>
#include <cstring>

namespace tollimar::mux {

CWMStreamConfig::CWMStreamConfig(const StreamSettings& settings)
    : CUnknown("Stream configuration", nullptr), settings_(settings) {}

HRESULT CWMStreamConfig::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IWMStreamConfig) return GetInterface(static_cast<IWMStreamConfig*>(this), ppv);
  if (riid == IID_IWMMediaProps) return GetInterface(static_cast<IWMMediaProps*>(this), ppv);
  return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CWMStreamConfig::GetStreamType(GUID* type) { return ReturnValue(type, settings_.stream_type); }

HRESULT CWMStreamConfig::GetStreamNumber(WORD* number) { return ReturnValue(number, settings_.number); }

HRESULT CWMStreamConfig::SetStreamNumber(WORD number) {
  if (number < 1 || number > 63) return E_INVALIDARG;  // the numbers a payload header can carry
  settings_.number = number;
  return S_OK;
}

HRESULT CWMStreamConfig::GetBitrate(DWORD* bitrate) { return ReturnValue(bitrate, settings_.bitrate); }

HRESULT CWMStreamConfig::SetBitrate(DWORD bitrate) {
  settings_.bitrate = bitrate;
  return S_OK;
}

HRESULT CWMStreamConfig::GetBufferWindow(DWORD* ms) { return ReturnValue(ms, settings_.buffer_window_ms); }

HRESULT CWMStreamConfig::SetBufferWindow(DWORD ms) {
  settings_.buffer_window_ms = ms;
  return S_OK;
}

HRESULT CWMStreamConfig::GetMediaType(WM_MEDIA_TYPE* type, DWORD* size) {
  if (!size) return E_POINTER;
  // The caller's buffer must hold the record followed by its format block, so the size covers
  // both. A null type asks only for that size.
  const DWORD needed = static_cast<DWORD>(sizeof(WM_MEDIA_TYPE)) + settings_.media_type.cbFormat;
  if (!type) {
    *size = needed;
    return S_OK;
  }
  if (*size < needed) {
    *size = needed;
    return E_INVALIDARG;
  }
  // The format block follows the record in the caller's memory.
  *type = settings_.media_type;
  type->pUnk = nullptr;
  // With no format block the pointer is null rather than pointing past the record.
  type->pbFormat = type->cbFormat ? reinterpret_cast<BYTE*>(type + 1) : nullptr;
  if (type->cbFormat) std::memcpy(type->pbFormat, settings_.media_type.pbFormat, type->cbFormat);
  return S_OK;
}

HRESULT CWMStreamConfig::SetMediaType(const WM_MEDIA_TYPE* type) {
  if (!type) return E_POINTER;
  if (!(type->majortype == settings_.stream_type)) return E_INVALIDARG;
  if (type->cbFormat && !type->pbFormat) return E_INVALIDARG;
  CMediaType copy(*type);
  // If a block was given but the copy has none, that is taken as an allocation failure, and the
  // current type stays unchanged.
  if (type->cbFormat && !copy.pbFormat) return E_OUTOFMEMORY;
  // The old type is freed only once the new copy exists.
  FreeMediaType(settings_.media_type);
  settings_.media_type = copy;
  if (settings_.media_type.pUnk) {  // the writer keeps no format objects
    settings_.media_type.pUnk->Release();
    settings_.media_type.pUnk = nullptr;
  }
  return S_OK;
}

HRESULT ReadStreamSettings(IWMStreamConfig* config, StreamSettings* settings) {
  if (!config || !settings) return E_POINTER;
  // Each getter runs only if the previous one succeeded, and the first failure is returned.
  HRESULT hr = config->GetStreamType(&settings->stream_type);
  if (SUCCEEDED(hr)) hr = config->GetStreamNumber(&settings->number);
  if (SUCCEEDED(hr)) hr = config->GetBitrate(&settings->bitrate);
  if (SUCCEEDED(hr)) hr = config->GetBufferWindow(&settings->buffer_window_ms);
  ComPtr<IWMMediaProps> props;
  // Media properties are read through a separate IWMMediaProps query, so any configuration that
  // implements both interfaces works, not only this class.
  if (SUCCEEDED(hr)) hr = config->QueryInterface(IID_IWMMediaProps, props.OutVoid());
  if (SUCCEEDED(hr)) hr = ReadMediaProps(props.Get(), &settings->media_type);
  return hr;
}

HRESULT ReadMediaProps(IWMMediaProps* props, CMediaType* mt) {
  DWORD size = 0;
  HRESULT hr = props->GetMediaType(nullptr, &size);
  if (FAILED(hr)) return hr;
  // Sized in max_align_t units so the record is suitably aligned, and rounded up by one element.
  // Example: 100 bytes with 16-byte units gives 7 elements, or 112 bytes.
  std::vector<std::max_align_t> memory(size / sizeof(std::max_align_t) + 1);
  auto* type = reinterpret_cast<WM_MEDIA_TYPE*>(memory.data());
  hr = props->GetMediaType(type, &size);
  if (SUCCEEDED(hr)) *mt = *type;
  return hr;
}

// --- profile ---

CWMProfile::CWMProfile(DWORD version) : CUnknown("Profile", nullptr), version_(version) {}

HRESULT CWMProfile::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IWMProfile) return GetInterface(static_cast<IWMProfile*>(this), ppv);
  return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CWMProfile::GetVersion(DWORD* version) { return ReturnValue(version, version_); }

HRESULT CWMProfile::GetStreamCount(DWORD* count) { return ReturnValue(count, static_cast<DWORD>(streams_.size())); }

HRESULT CWMProfile::GetStream(DWORD index, IWMStreamConfig** config) {
  if (!config) return E_POINTER;
  *config = nullptr;
  // An out-of-range index is an error, with *config already set to null.
  if (index >= streams_.size()) return E_INVALIDARG;
  return GetInterface(streams_[index].Get(), reinterpret_cast<void**>(config));
}

HRESULT CWMProfile::CreateNewStream(REFIID stream_type, IWMStreamConfig** config) {
  if (!config) return E_POINTER;
  *config = nullptr;
  // Only audio and video streams are created. The new configuration is not part of the profile
  // until it is passed to AddStream.
  if (!(stream_type == WMMEDIATYPE_Audio) && !(stream_type == WMMEDIATYPE_Video)) return E_INVALIDARG;
  StreamSettings settings;
  settings.stream_type = stream_type;
  settings.media_type.majortype = stream_type;
  return GetInterface(static_cast<IWMStreamConfig*>(new CWMStreamConfig(settings)),
                      reinterpret_cast<void**>(config));
}

HRESULT CWMProfile::AddStream(IWMStreamConfig* config) {
  if (!config) return E_POINTER;
  StreamSettings settings;
  const HRESULT hr = ReadStreamSettings(config, &settings);
  if (FAILED(hr)) return hr;
  // Stream number 0, a number already in the profile, and a media type with no format type or no
  // block are all rejected.
  if (settings.number == 0) return NS_E_INVALID_STREAM;
  for (const auto& existing : streams_) {
    WORD number = 0;
    // The result is not checked. A failed read leaves number 0, which never matches because 0 was
    // rejected above.
    existing->GetStreamNumber(&number);
    if (number == settings.number) return NS_E_INVALID_STREAM;
  }
  if (settings.media_type.formattype == GUID_NULL || settings.media_type.cbFormat == 0) return NS_E_INVALID_REQUEST;
  streams_.emplace_back(static_cast<IWMStreamConfig*>(new CWMStreamConfig(settings)));
  return S_OK;
}

// --- profile manager ---

CWMProfileManager::CWMProfileManager() : CUnknown("Profile manager", nullptr) {}

HRESULT CWMProfileManager::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IWMProfileManager) return GetInterface(static_cast<IWMProfileManager*>(this), ppv);
  return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CWMProfileManager::CreateEmptyProfile(DWORD version, IWMProfile** profile) {
  if (!profile) return E_POINTER;
  *profile = nullptr;
  // Versions from WMT_VER_9_0 up are accepted; below it, only the three listed values are.
  if (version < WMT_VER_9_0 && version != 0x00040000 && version != 0x00070000 && version != 0x00080000)
    return E_INVALIDARG;
  return GetInterface(static_cast<IWMProfile*>(new CWMProfile(version)), reinterpret_cast<void**>(profile));
}

HRESULT WMCreateProfileManager(IWMProfileManager** manager) {
  if (!manager) return E_POINTER;
  return GetInterface(static_cast<IWMProfileManager*>(new CWMProfileManager()), reinterpret_cast<void**>(manager));
}

}  // namespace tollimar::mux
