/*
 * A small filter graph for the host tool. AddFilter has a filter join the graph and keeps a
 * reference until RemoveFilter or destruction. Filters report through Notify, which stores each
 * event and wakes WaitForEvent. One mutex guards both the filter list and the event list.
 */
#include "host/host_graph.h"

#include <algorithm>

namespace tollimar::mux::host {

CHostGraph::CHostGraph() : CUnknown("Host graph", nullptr) {}

CHostGraph::~CHostGraph() {
  // Detaches every filter still held, so none keeps a pointer to this graph.
  for (auto& filter : filters_) filter->JoinFilterGraph(nullptr, nullptr);
}

HRESULT CHostGraph::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IFilterGraph) return GetInterface(static_cast<IFilterGraph*>(this), ppv);
  if (riid == IID_IMediaEventSink) return GetInterface(static_cast<IMediaEventSink*>(this), ppv);
  return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CHostGraph::AddFilter(IBaseFilter* filter, const WCHAR* name) {
  if (!filter) return E_POINTER;
  // Joined before the lock is taken, so a filter that calls back into the graph while joining does
  // not block. A refused filter is not added.
  const HRESULT hr = filter->JoinFilterGraph(this, name);
  if (FAILED(hr)) return hr;
  std::lock_guard<std::mutex> lock(lock_);
  filters_.emplace_back(filter);
  return S_OK;
}

HRESULT CHostGraph::RemoveFilter(IBaseFilter* filter) {
  std::lock_guard<std::mutex> lock(lock_);
  // Matched by pointer identity; an unknown filter gives VFW_E_NOT_FOUND.
  const auto found = std::find_if(filters_.begin(), filters_.end(), [&](const auto& f) { return f.Get() == filter; });
  if (found == filters_.end()) return VFW_E_NOT_FOUND;
  (*found)->JoinFilterGraph(nullptr, nullptr);
  filters_.erase(found);
  return S_OK;
}

HRESULT CHostGraph::Notify(LONG event_code, LONG_PTR param1, LONG_PTR param2) {
  {
    std::lock_guard<std::mutex> lock(lock_);
    events_.push_back({event_code, param1, param2});
  }
  // Waiters are woken after the lock is released.
  arrived_.notify_all();
  return S_OK;
}

std::vector<GraphEvent> CHostGraph::Events() {
  std::lock_guard<std::mutex> lock(lock_);
  return events_;
}

bool CHostGraph::WaitForEvent(LONG code, std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(lock_);
  // The predicate scans all stored events, so an event that arrived before the wait began counts
  // at once.
  return arrived_.wait_for(lock, timeout, [&] {
    return std::any_of(events_.begin(), events_.end(), [&](const GraphEvent& e) { return e.code == code; });
  });
}

void CHostGraph::StopAll() {
  std::vector<ComPtr<IBaseFilter>> filters;
  {
    std::lock_guard<std::mutex> lock(lock_);
    // The list is copied so that Stop runs unlocked. A filter notifying during Stop would
    // otherwise deadlock on this same non-recursive mutex.
    filters = filters_;
  }
  for (auto it = filters.rbegin(); it != filters.rend(); ++it) (*it)->Stop();
}

const char* EventName(LONG code) {
  switch (code) {
    case EC_COMPLETE:
      return "EC_COMPLETE";
    case EC_ERRORABORT:
      return "EC_ERRORABORT";
    default:
      // Codes without a name print as "event".
      return "event";
  }
}

}  // namespace tollimar::mux::host
