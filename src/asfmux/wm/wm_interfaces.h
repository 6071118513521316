#pragma once

// The writer's interfaces: a profile describes the streams of a file, the
// writer takes samples for those streams and writes the ASF file.

#include "kit/interfaces.h"

namespace tollimar::mux {

using WM_MEDIA_TYPE = AM_MEDIA_TYPE;

// A buffer a sample is written from.
struct INSSBuffer : IUnknown {
  virtual HRESULT GetLength(DWORD* length) = 0;
  virtual HRESULT SetLength(DWORD length) = 0;
  virtual HRESULT GetMaxLength(DWORD* length) = 0;
  virtual HRESULT GetBuffer(BYTE** buffer) = 0;
  virtual HRESULT GetBufferAndLength(BYTE** buffer, DWORD* length) = 0;
};

struct IWMMediaProps : IUnknown {
  virtual HRESULT GetType(GUID* type) = 0;
  // The type in caller's memory: with a null type only the size needed is told.
  virtual HRESULT GetMediaType(WM_MEDIA_TYPE* type, DWORD* size) = 0;
  virtual HRESULT SetMediaType(const WM_MEDIA_TYPE* type) = 0;
};

struct IWMInputMediaProps : IWMMediaProps {};

struct IWMStreamConfig : IUnknown {
  virtual HRESULT GetStreamType(GUID* type) = 0;
  virtual HRESULT GetStreamNumber(WORD* number) = 0;
  virtual HRESULT SetStreamNumber(WORD number) = 0;
  virtual HRESULT GetBitrate(DWORD* bitrate) = 0;
  virtual HRESULT SetBitrate(DWORD bitrate) = 0;
  virtual HRESULT GetBufferWindow(DWORD* ms) = 0;
  virtual HRESULT SetBufferWindow(DWORD ms) = 0;
};

struct IWMProfile : IUnknown {
  virtual HRESULT GetVersion(DWORD* version) = 0;
  virtual HRESULT GetStreamCount(DWORD* count) = 0;
  virtual HRESULT GetStream(DWORD index, IWMStreamConfig** config) = 0;
  virtual HRESULT CreateNewStream(REFIID stream_type, IWMStreamConfig** config) = 0;
  // Adds a copy of the configuration; its stream number must be unused.
  virtual HRESULT AddStream(IWMStreamConfig* config) = 0;
};

struct IWMProfileManager : IUnknown {
  virtual HRESULT CreateEmptyProfile(DWORD version, IWMProfile** profile) = 0;
};

struct IWMWriter : IUnknown {
  virtual HRESULT SetProfile(IWMProfile* profile) = 0;
  virtual HRESULT SetOutputFilename(const WCHAR* file_name) = 0;
  virtual HRESULT GetInputCount(DWORD* count) = 0;
  // Null properties: the input takes samples already in its stream's format.
  // The writer does not convert, so given properties must name that format.
  virtual HRESULT SetInputProps(DWORD input, IWMInputMediaProps* props) = 0;
  virtual HRESULT BeginWriting() = 0;
  virtual HRESULT EndWriting() = 0;
  virtual HRESULT AllocateSample(DWORD size, INSSBuffer** sample) = 0;
};

enum WMT_ATTR_DATATYPE {
  WMT_TYPE_DWORD = 0,
  WMT_TYPE_STRING = 1,
  WMT_TYPE_BINARY = 2,
  WMT_TYPE_BOOL = 3,
  WMT_TYPE_QWORD = 4,
  WMT_TYPE_WORD = 5,
  WMT_TYPE_GUID = 6,
};

struct IWMHeaderInfo : IUnknown {
  virtual HRESULT SetAttribute(WORD stream, const WCHAR* name, WMT_ATTR_DATATYPE type, const BYTE* value,
                               WORD length) = 0;
};

struct WM_WRITER_STATISTICS {
  QWORD qwSampleCount;
  QWORD qwByteCount;
  QWORD qwDroppedSampleCount;
  QWORD qwDroppedByteCount;
  DWORD dwCurrentBitrate;
  DWORD dwAverageBitrate;
  DWORD dwExpectedBitrate;
  DWORD dwCurrentSampleRate;  // samples per second
  DWORD dwAverageSampleRate;
  DWORD dwExpectedSampleRate;
};

struct WM_WRITER_STATISTICS_EX {
  DWORD dwBitratePlusOverhead;
  DWORD dwCurrentSampleDropRateInQueue;
  DWORD dwCurrentSampleDropRateInCodec;
  DWORD dwCurrentSampleDropRateInMultiplexer;
  DWORD dwTotalSampleDropsInQueue;
  DWORD dwTotalSampleDropsInCodec;
  DWORD dwTotalSampleDropsInMultiplexer;
};

constexpr DWORD WM_SF_CLEANPOINT = 0x1;
constexpr DWORD WM_SF_DISCONTINUITY = 0x2;

struct IWMWriterAdvanced : IUnknown {
  virtual HRESULT WriteStreamSample(WORD stream, QWORD sample_time, DWORD send_time_ms, QWORD duration,
                                    DWORD flags, INSSBuffer* sample) = 0;
  virtual HRESULT GetStatistics(WORD stream, WM_WRITER_STATISTICS* stats) = 0;
};

struct IWMWriterAdvanced3 : IWMWriterAdvanced {
  virtual HRESULT GetStatisticsEx(WORD stream, WM_WRITER_STATISTICS_EX* stats) = 0;
};

constexpr DWORD WMT_VER_9_0 = 0x00090000;

// Stream types a profile knows.
inline constexpr GUID WMMEDIATYPE_Audio = MEDIATYPE_Audio;
inline constexpr GUID WMMEDIATYPE_Video = MEDIATYPE_Video;

inline constexpr IID IID_INSSBuffer = MakeGuid("E1CD3524-03D7-11D2-9EED-006097D2D7CF");
inline constexpr IID IID_IWMMediaProps = MakeGuid("96406BCE-2B2B-11D3-B36B-00C04F6108FF");
inline constexpr IID IID_IWMInputMediaProps = MakeGuid("96406BD5-2B2B-11D3-B36B-00C04F6108FF");
inline constexpr IID IID_IWMStreamConfig = MakeGuid("96406BDC-2B2B-11D3-B36B-00C04F6108FF");
inline constexpr IID IID_IWMProfile = MakeGuid("96406BDB-2B2B-11D3-B36B-00C04F6108FF");
inline constexpr IID IID_IWMProfileManager = MakeGuid("D16679F2-6CA0-472D-8D31-2F5D55AEE155");
inline constexpr IID IID_IWMWriter = MakeGuid("96406BD4-2B2B-11D3-B36B-00C04F6108FF");
inline constexpr IID IID_IWMHeaderInfo = MakeGuid("96406BDA-2B2B-11D3-B36B-00C04F6108FF");
inline constexpr IID IID_IWMWriterAdvanced = MakeGuid("96406BE3-2B2B-11D3-B36B-00C04F6108FF");
inline constexpr IID IID_IWMWriterAdvanced3 = MakeGuid("2CD6492D-7C37-4E76-9D3B-59261183A22E");

// The factories. The writer takes a certificate, which must be null.
HRESULT WMCreateProfileManager(IWMProfileManager** manager);
HRESULT WMCreateWriter(IUnknown* certificate, IWMWriter** writer);

}  // namespace tollimar::mux
