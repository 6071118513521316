/*
 * Declares the abstract interfaces, state enums, info structs, event codes and interface ids
 * through which a host and the module's filters talk. Every interface derives from IUnknown, whose
 * QueryInterface, AddRef and Release give reference-counted access to further interfaces by id. A
 * filter exposes its pins through IEnumPins. Pins connect in pairs with an agreed media type, and
 * input pins take samples through IMemInputPin. State moves through Stop, Pause and Run on
 * IMediaFilter, and events reach the graph through IMediaEventSink.
 */
#pragma once

// The interfaces a media graph is made of. A host and the module meet only
// through these abstract classes, the GUIDs below and the module's C exports.

#include "kit/com_types.h"
#include "kit/guid.h"
#include "kit/media_type.h"

namespace tollimar::mux {

// QueryInterface fills ppv with the interface for riid or fails; AddRef and Release count the
// references that keep the object alive.
struct IUnknown {
  virtual HRESULT QueryInterface(REFIID riid, void** ppv) = 0;
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;

 protected:
  // Protected and non-virtual, so delete through an interface pointer does not compile; objects go
  // away through Release.
  ~IUnknown() = default;
};

// CreateInstance makes one object, with outer set when it is aggregated; LockServer holds the
// module loaded while the count is above zero.
struct IClassFactory : IUnknown {
  virtual HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) = 0;
  virtual HRESULT LockServer(BOOL lock) = 0;
};

struct IPersist : IUnknown {
  virtual HRESULT GetClassID(CLSID* clsid) = 0;
};

// Times are in 100 ns units, as REFERENCE_TIME.
struct IReferenceClock : IUnknown {
  virtual HRESULT GetTime(REFERENCE_TIME* time) = 0;
};

// Explicit values keep the numbers the host sees fixed.
enum FILTER_STATE { State_Stopped = 0, State_Paused = 1, State_Running = 2 };
enum PIN_DIRECTION { PINDIR_INPUT = 0, PINDIR_OUTPUT = 1 };

struct IMediaFilter : IPersist {
  virtual HRESULT Stop() = 0;
  virtual HRESULT Pause() = 0;
  virtual HRESULT Run(REFERENCE_TIME start) = 0;
  // GetState waits at most timeout_ms for a state change to finish before it reports the state.
  virtual HRESULT GetState(DWORD timeout_ms, FILTER_STATE* state) = 0;
  virtual HRESULT SetSyncSource(IReferenceClock* clock) = 0;
  virtual HRESULT GetSyncSource(IReferenceClock** clock) = 0;
};

// Declared ahead because pins and filters refer to each other through PIN_INFO, FindPin and
// EnumPins.
struct IBaseFilter;
struct IPin;

struct IEnumPins : IUnknown {
  // Next hands out up to count pins, each with a reference the caller must release.
  virtual HRESULT Next(uint32_t count, IPin** pins, uint32_t* fetched) = 0;
  virtual HRESULT Skip(uint32_t count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumPins** copy) = 0;
};

struct IFilterGraph : IUnknown {
  virtual HRESULT AddFilter(IBaseFilter* filter, const WCHAR* name) = 0;
  virtual HRESULT RemoveFilter(IBaseFilter* filter) = 0;
};

struct IMediaEventSink : IUnknown {
  // Sends an event code such as EC_COMPLETE, with two parameters, to the graph.
  virtual HRESULT Notify(LONG event_code, LONG_PTR param1, LONG_PTR param2) = 0;
};

constexpr LONG EC_COMPLETE = 0x01;
constexpr LONG EC_ERRORABORT = 0x03;

// Fixed sizes of the name arrays in FILTER_INFO and PIN_INFO.
constexpr int MAX_FILTER_NAME = 128;
constexpr int MAX_PIN_NAME = 128;

struct FILTER_INFO {
  WCHAR achName[MAX_FILTER_NAME];
  // The caller must release pGraph when it is not null.
  IFilterGraph* pGraph;  // AddRef'ed when not null
};

struct PIN_INFO {
  // The caller must release pFilter.
  IBaseFilter* pFilter;  // AddRef'ed
  PIN_DIRECTION dir;
  WCHAR achName[MAX_PIN_NAME];
};

struct IBaseFilter : IMediaFilter {
  virtual HRESULT EnumPins(IEnumPins** pins) = 0;
  virtual HRESULT FindPin(const WCHAR* id, IPin** pin) = 0;
  virtual HRESULT QueryFilterInfo(FILTER_INFO* info) = 0;
  virtual HRESULT JoinFilterGraph(IFilterGraph* graph, const WCHAR* name) = 0;
};

struct IPin : IUnknown {
  virtual HRESULT Connect(IPin* receive_pin, const AM_MEDIA_TYPE* mt) = 0;
  virtual HRESULT ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* mt) = 0;
  virtual HRESULT Disconnect() = 0;
  virtual HRESULT ConnectedTo(IPin** pin) = 0;
  virtual HRESULT ConnectionMediaType(AM_MEDIA_TYPE* mt) = 0;
  virtual HRESULT QueryPinInfo(PIN_INFO* info) = 0;
  virtual HRESULT QueryDirection(PIN_DIRECTION* dir) = 0;
  // The caller frees the returned id with CoTaskMemFree.
  virtual HRESULT QueryId(WCHAR** id) = 0;  // task memory
  virtual HRESULT QueryAccept(const AM_MEDIA_TYPE* mt) = 0;
  virtual HRESULT EndOfStream() = 0;
  virtual HRESULT BeginFlush() = 0;
  virtual HRESULT EndFlush() = 0;
  virtual HRESULT NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) = 0;
};

struct IMediaSample : IUnknown {
  virtual HRESULT GetPointer(BYTE** buffer) = 0;
  // GetSize is the buffer's capacity; GetActualDataLength is how many of those bytes hold data.
  virtual LONG GetSize() = 0;
  virtual HRESULT GetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) = 0;
  virtual HRESULT SetTime(const REFERENCE_TIME* start, const REFERENCE_TIME* stop) = 0;
  virtual HRESULT IsSyncPoint() = 0;
  virtual HRESULT SetSyncPoint(BOOL sync) = 0;
  virtual HRESULT IsPreroll() = 0;
  virtual HRESULT SetPreroll(BOOL preroll) = 0;
  virtual LONG GetActualDataLength() = 0;
  virtual HRESULT SetActualDataLength(LONG length) = 0;
  // S_OK with a copy in task memory when the type changed with this sample, S_FALSE otherwise.
  virtual HRESULT GetMediaType(AM_MEDIA_TYPE** mt) = 0;
  virtual HRESULT SetMediaType(const AM_MEDIA_TYPE* mt) = 0;
  virtual HRESULT IsDiscontinuity() = 0;
  virtual HRESULT SetDiscontinuity(BOOL discontinuity) = 0;
};

// Samples are made by the upstream filter and lent for the length of one call.
struct IMemInputPin : IUnknown {
  virtual HRESULT Receive(IMediaSample* sample) = 0;
  virtual HRESULT ReceiveMultiple(IMediaSample** samples, LONG count, LONG* processed) = 0;
  // S_FALSE means Receive never blocks; CBaseInputPin answers that way.
  virtual HRESULT ReceiveCanBlock() = 0;
};

struct IFileSinkFilter : IUnknown {
  virtual HRESULT SetFileName(const WCHAR* file_name, const AM_MEDIA_TYPE* mt) = 0;
  virtual HRESULT GetCurFile(WCHAR** file_name, AM_MEDIA_TYPE* mt) = 0;  // name in task memory
};

// Capability bits that GetCapabilities combines with bitwise OR.
constexpr DWORD AM_SEEKING_CanSeekAbsolute = 0x1;
constexpr DWORD AM_SEEKING_CanGetDuration = 0x100;

struct IMediaSeeking : IUnknown {
  virtual HRESULT GetCapabilities(DWORD* capabilities) = 0;
  virtual HRESULT GetDuration(int64_t* duration) = 0;
  virtual HRESULT GetStopPosition(int64_t* stop) = 0;
  virtual HRESULT GetCurrentPosition(int64_t* current) = 0;
  // Each position is passed by pointer and is read according to its flags.
  virtual HRESULT SetPositions(int64_t* current, DWORD current_flags, int64_t* stop, DWORD stop_flags) = 0;
  virtual HRESULT GetPositions(int64_t* current, int64_t* stop) = 0;
  virtual HRESULT SetRate(double rate) = 0;
  virtual HRESULT GetRate(double* rate) = 0;
};

// Positions in seconds.
struct IMediaPosition : IUnknown {
  virtual HRESULT get_Duration(double* length) = 0;
  virtual HRESULT put_CurrentPosition(double time) = 0;
  virtual HRESULT get_CurrentPosition(double* time) = 0;
  virtual HRESULT get_StopTime(double* time) = 0;
  virtual HRESULT put_StopTime(double time) = 0;
  virtual HRESULT put_Rate(double rate) = 0;
  virtual HRESULT get_Rate(double* rate) = 0;
};

struct IAMovieSetup : IUnknown {
  virtual HRESULT Register() = 0;
  virtual HRESULT Unregister() = 0;
};

// MakeGuid runs at compile time, so malformed id text stops the build; each id must match the
// host's, or every query for that interface fails.
inline constexpr IID IID_IUnknown = MakeGuid("00000000-0000-0000-C000-000000000046");
inline constexpr IID IID_IClassFactory = MakeGuid("00000001-0000-0000-C000-000000000046");
inline constexpr IID IID_IPersist = MakeGuid("0000010C-0000-0000-C000-000000000046");
inline constexpr IID IID_IPin = MakeGuid("56A86891-0AD4-11CE-B03A-0020AF0BA770");
inline constexpr IID IID_IEnumPins = MakeGuid("56A86892-0AD4-11CE-B03A-0020AF0BA770");
inline constexpr IID IID_IBaseFilter = MakeGuid("56A86895-0AD4-11CE-B03A-0020AF0BA770");
inline constexpr IID IID_IReferenceClock = MakeGuid("56A86897-0AD4-11CE-B03A-0020AF0BA770");
inline constexpr IID IID_IMediaFilter = MakeGuid("56A86899-0AD4-11CE-B03A-0020AF0BA770");
inline constexpr IID IID_IMediaSample = MakeGuid("56A8689A-0AD4-11CE-B03A-0020AF0BA770");
inline constexpr IID IID_IMemInputPin = MakeGuid("56A8689D-0AD4-11CE-B03A-0020AF0BA770");
inline constexpr IID IID_IFilterGraph = MakeGuid("56A8689F-0AD4-11CE-B03A-0020AF0BA770");
inline constexpr IID IID_IMediaEventSink = MakeGuid("56A868A2-0AD4-11CE-B03A-0020AF0BA770");
inline constexpr IID IID_IMediaPosition = MakeGuid("56A868B2-0AD4-11CE-B03A-0020AF0BA770");
inline constexpr IID IID_IFileSinkFilter = MakeGuid("A2104830-7C70-11CF-8BCE-00AA00A3F1A6");
inline constexpr IID IID_IMediaSeeking = MakeGuid("36B73880-C2C8-11CF-8B46-00805F6CEF60");
inline constexpr IID IID_IAMovieSetup = MakeGuid("A3D8CEC0-7E5A-11CF-BBC5-00805F6CEF20");

// The class of every registered media-graph filter (registration category).
inline constexpr CLSID CLSID_LegacyAmFilterCategory = MakeGuid("083863F1-70DE-11D0-BD40-00A0C911CE86");

}  // namespace tollimar::mux
