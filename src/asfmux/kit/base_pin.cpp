/*
 * Pin base classes. CBasePin runs the connection handshake, keeping the connected pin and agreed
 * media type under the filter's lock, and hands its reference counting to the filter.
 * CBaseInputPin adds IMemInputPin with flushing and runtime-error flags that gate Receive, and
 * CRenderedInputPin turns end of stream into a single EC_COMPLETE once the filter runs. Connect
 * agrees the type locally, asks the other pin to ReceiveConnection, then calls CompleteConnect,
 * undoing both sides on any failure.
 */
#include "kit/base_pin.h"

#include "kit/base_filter.h"
#include "kit/wide_text.h"

namespace tollimar::mux {

CBasePin::CBasePin(const char* object_name, CBaseFilter* filter, CCritSec* lock, HRESULT* /*hr*/,
                   const WCHAR* name, PIN_DIRECTION direction)
    : CUnknown(object_name, nullptr),
      filter_(filter),
      lock_(lock),
      name_(name ? name : u""),
      direction_(direction) {}

CBasePin::~CBasePin() = default;

HRESULT CBasePin::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IPin) return GetInterface(static_cast<IPin*>(this), ppv);
  return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

// The pin lives and dies with its filter; the count returned is the filter's.
uint32_t CBasePin::NonDelegatingAddRef() { return filter_->AddRef(); }

uint32_t CBasePin::NonDelegatingRelease() { return filter_->Release(); }

bool CBasePin::IsStopped() const { return filter_->IsStopped(); }

HRESULT CBasePin::SetMediaType(const CMediaType* mt) {
  mt_ = *mt;
  // A non-empty format block that did not copy is reported as out of memory.
  return (mt->cbFormat && !mt_.pbFormat) ? E_OUTOFMEMORY : S_OK;
}

HRESULT CBasePin::CheckConnect(IPin* pin) {
  PIN_DIRECTION other;
  const HRESULT hr = pin->QueryDirection(&other);
  if (FAILED(hr)) return hr;
  // Two pins of the same direction cannot connect.
  return other == direction_ ? VFW_E_INVALID_DIRECTION : S_OK;
}

// The base pin offers no types of its own.
HRESULT CBasePin::GetMediaType(int /*position*/, CMediaType* /*mt*/) { return E_UNEXPECTED; }

void CBasePin::DropConnection() {
  // BreakConnect runs first, while the connected pin and type are still recorded, so a derived
  // class can release what it built for the connection.
  BreakConnect();
  connected_.Reset();
  mt_ = CMediaType();
}

// Checks and takes the proposed type as this pin's side of a connection.
HRESULT CBasePin::AgreeMediaType(IPin* other, const AM_MEDIA_TYPE* mt) {
  // A direction failure, or a type refusal that is not S_OK, calls BreakConnect and leaves nothing
  // connected. S_FALSE from CheckMediaType becomes VFW_E_TYPE_NOT_ACCEPTED.
  HRESULT hr = CheckConnect(other);
  if (FAILED(hr)) {
    BreakConnect();
    return hr;
  }
  const CMediaType proposed(*mt);
  hr = CheckMediaType(&proposed);
  if (hr != S_OK) {
    BreakConnect();
    return FAILED(hr) ? hr : VFW_E_TYPE_NOT_ACCEPTED;
  }
  // The peer is recorded before SetMediaType, so a failed type copy is undone through
  // DropConnection.
  connected_ = ComPtr<IPin>(other);
  hr = SetMediaType(&proposed);
  if (FAILED(hr)) DropConnection();
  return hr;
}

// Connection needs a given, filled-in type; this pin does not enumerate types.
HRESULT CBasePin::Connect(IPin* receive_pin, const AM_MEDIA_TYPE* mt) {
  if (!receive_pin) return E_POINTER;
  CAutoLock lock(*lock_);
  if (IsConnected()) return VFW_E_ALREADY_CONNECTED;
  if (!IsStopped()) return VFW_E_NOT_STOPPED;
  if (!mt || mt->majortype == GUID_NULL) return VFW_E_NO_ACCEPTABLE_TYPES;  // this pin offers no types
  HRESULT hr = AgreeMediaType(receive_pin, mt);
  if (FAILED(hr)) return hr;
  hr = receive_pin->ReceiveConnection(this, mt);
  if (SUCCEEDED(hr)) hr = CompleteConnect(receive_pin);
  // If the peer refuses or CompleteConnect fails, the peer is disconnected first, then this side
  // is dropped.
  if (FAILED(hr)) {
    receive_pin->Disconnect();
    DropConnection();
  }
  return hr;
}

HRESULT CBasePin::ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* mt) {
  if (!connector || !mt) return E_POINTER;
  CAutoLock lock(*lock_);
  if (IsConnected()) return VFW_E_ALREADY_CONNECTED;
  if (!IsStopped()) return VFW_E_NOT_STOPPED;
  HRESULT hr = AgreeMediaType(connector, mt);
  if (FAILED(hr)) return hr;
  // On the receiving side only CompleteConnect remains after agreement; its failure drops this
  // side alone and returns the error to the connecting pin.
  hr = CompleteConnect(connector);
  if (FAILED(hr)) DropConnection();
  return hr;
}

HRESULT CBasePin::Disconnect() {
  CAutoLock lock(*lock_);
  if (!IsStopped()) return VFW_E_NOT_STOPPED;
  // Disconnecting an unconnected pin is not an error, only S_FALSE; a pin of a running or paused
  // filter cannot disconnect.
  if (!IsConnected()) return S_FALSE;
  DropConnection();
  return S_OK;
}

HRESULT CBasePin::ConnectedTo(IPin** pin) {
  if (!pin) return E_POINTER;
  CAutoLock lock(*lock_);
  *pin = connected_.Get();
  if (!*pin) return VFW_E_NOT_CONNECTED;
  (*pin)->AddRef();
  return S_OK;
}

HRESULT CBasePin::ConnectionMediaType(AM_MEDIA_TYPE* mt) {
  if (!mt) return E_POINTER;
  CAutoLock lock(*lock_);
  if (!IsConnected()) {
    *mt = AM_MEDIA_TYPE{};
    return VFW_E_NOT_CONNECTED;
  }
  return CopyMediaType(mt, &mt_);
}

HRESULT CBasePin::QueryPinInfo(PIN_INFO* info) {
  if (!info) return E_POINTER;
  // The caller owns the added filter reference.
  info->pFilter = filter_;
  filter_->AddRef();
  info->dir = direction_;
  WideCopyToField(name_, info->achName, MAX_PIN_NAME);
  return S_OK;
}

HRESULT CBasePin::QueryDirection(PIN_DIRECTION* direction) { return ReturnValue(direction, direction_); }

HRESULT CBasePin::QueryId(WCHAR** id) {
  if (!id) return E_POINTER;
  *id = WideDupTaskMem(name_);
  return *id ? S_OK : E_OUTOFMEMORY;
}

HRESULT CBasePin::QueryAccept(const AM_MEDIA_TYPE* mt) {
  if (!mt) return E_POINTER;
  const CMediaType proposed(*mt);
  const HRESULT hr = CheckMediaType(&proposed);
  // Any answer other than S_OK, errors included, becomes S_FALSE.
  return hr == S_OK ? S_OK : S_FALSE;
}

HRESULT CBasePin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
  segment_start_ = start;
  segment_stop_ = stop;
  segment_rate_ = rate;
  return S_OK;
}

// --- input pin ---

CBaseInputPin::CBaseInputPin(const char* object_name, CBaseFilter* filter, CCritSec* lock, HRESULT* hr,
                             const WCHAR* name)
    : CBasePin(object_name, filter, lock, hr, name, PINDIR_INPUT) {}

HRESULT CBaseInputPin::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IMemInputPin) return GetInterface(static_cast<IMemInputPin*>(this), ppv);
  return CBasePin::NonDelegatingQueryInterface(riid, ppv);
}

// Clearing both flags on stop lets the next run start clean.
HRESULT CBaseInputPin::Inactive() {
  runtime_error_ = false;
  flushing_ = false;
  return S_OK;
}

// Checked in order: connected, filter not stopped, flushing (S_FALSE, samples dropped quietly),
// then an earlier runtime error.
HRESULT CBaseInputPin::CheckStreaming() {
  if (!IsConnected()) return VFW_E_NOT_CONNECTED;
  if (IsStopped()) return VFW_E_WRONG_STATE;
  if (flushing_) return S_FALSE;
  if (runtime_error_) return VFW_E_RUNTIME_ERROR;
  return S_OK;
}

HRESULT CBaseInputPin::BeginFlush() {
  CAutoLock lock(*lock_);
  flushing_ = true;
  return S_OK;
}

HRESULT CBaseInputPin::EndFlush() {
  CAutoLock lock(*lock_);
  flushing_ = false;
  runtime_error_ = false;
  return S_OK;
}

// Only the checks and media-type changes are handled here; derived pins handle the data after a
// S_OK result.
HRESULT CBaseInputPin::Receive(IMediaSample* sample) {
  if (!sample) return E_POINTER;
  const HRESULT hr = CheckStreaming();
  if (hr != S_OK) return hr;
  AM_MEDIA_TYPE* changed = nullptr;
  if (sample->GetMediaType(&changed) == S_OK && changed) {
    const CMediaType proposed(*changed);
    DeleteMediaType(changed);
    if (CheckMediaType(&proposed) != S_OK) {
      // A stream that changes to a type this pin cannot take ends here.
      EndOfStream();
      // runtime_error_ makes later Receive calls fail with VFW_E_RUNTIME_ERROR until EndFlush or
      // Inactive clears it.
      filter_->NotifyEvent(EC_ERRORABORT, VFW_E_TYPE_NOT_ACCEPTED, 0);
      runtime_error_ = true;
      return VFW_E_INVALIDMEDIATYPE;
    }
    // An accepted new type becomes the connection's type.
    return SetMediaType(&proposed);
  }
  return S_OK;
}

HRESULT CBaseInputPin::ReceiveMultiple(IMediaSample** samples, LONG count, LONG* processed) {
  if (!samples || !processed) return E_POINTER;
  *processed = 0;
  HRESULT hr = S_OK;
  // Stops at the first result that is not S_OK: with three samples and S_FALSE on the second,
  // processed is 1 and S_FALSE is returned.
  while (*processed < count) {
    hr = Receive(samples[*processed]);
    if (hr != S_OK) break;
    ++*processed;
  }
  return hr;
}

// --- rendered input pin ---

HRESULT CRenderedInputPin::Active() {
  // A new activation forgets any end of stream or completion from the last run.
  at_end_of_stream_ = false;
  completed_notified_ = false;
  return CBaseInputPin::Active();
}

HRESULT CRenderedInputPin::Run(REFERENCE_TIME start) {
  completed_notified_ = false;
  // An end of stream that came while paused is held and reported now that the filter runs.
  if (at_end_of_stream_) DoCompleteHandling();
  return CBaseInputPin::Run(start);
}

HRESULT CRenderedInputPin::EndOfStream() {
  const HRESULT hr = CheckStreaming();
  if (hr == S_OK) {
    at_end_of_stream_ = true;
    // While paused the end is only recorded, for Run to report.
    if (filter_->State() == State_Running) DoCompleteHandling();
  }
  return hr;
}

HRESULT CRenderedInputPin::EndFlush() {
  CAutoLock lock(*lock_);
  at_end_of_stream_ = false;
  // After a flush the stream may end and complete again.
  completed_notified_ = false;
  return CBaseInputPin::EndFlush();
}

void CRenderedInputPin::DoCompleteHandling() {
  // The exchange lets only the first caller send EC_COMPLETE, even if EndOfStream and Run both
  // reach here.
  if (completed_notified_.exchange(true)) return;
  filter_->NotifyEvent(EC_COMPLETE, S_OK, reinterpret_cast<LONG_PTR>(static_cast<IBaseFilter*>(filter_)));
}

}  // namespace tollimar::mux
