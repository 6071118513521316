/*
 * Implements CUnknown's non-delegating reference counting and IUnknown lookup, and counts live
 * objects across the module.
 */
#include "kit/unknown.h"

namespace tollimar::mux {

namespace {
std::atomic<int> g_active_objects{0};
}

int ActiveObjectCount() { return g_active_objects.load(); }

CUnknown::CUnknown(const char* object_name, IUnknown* outer)
    : object_name_(object_name), owner_(outer ? outer : &inner_) {
  ++g_active_objects;
}

CUnknown::~CUnknown() { --g_active_objects; }

HRESULT CUnknown::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IUnknown) {
    *ppv = &inner_;
    NonDelegatingAddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

uint32_t CUnknown::NonDelegatingAddRef() { return ++references_; }

uint32_t CUnknown::NonDelegatingRelease() {
  const uint32_t left = --references_;
  if (left == 0) delete this;
  return left;
}

}  // namespace tollimar::mux
