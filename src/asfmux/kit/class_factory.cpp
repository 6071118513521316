/*
 * Hands out class factories for the module's template table and keeps a module-wide count of
 * server locks. KitDllGetClassObject finds the template whose class id matches and wraps it in a
 * new factory. That factory's CreateInstance calls the template's creation function and queries
 * the new object for the interface asked for. KitDllCanUnloadNow gives S_OK only when no objects
 * are active and the lock count is zero.
 */
#include "kit/class_factory.h"

#include <atomic>

namespace tollimar::mux {

namespace {
// Each LockServer(TRUE) adds one and each LockServer(FALSE) takes one; atomic so that concurrent
// calls do not lose counts.
std::atomic<int> g_server_locks{0};
}

int CClassFactory::ServerLocks() { return g_server_locks.load(); }

CClassFactory::CClassFactory(const CFactoryTemplate* factory_template)
    : CUnknown("Class factory", nullptr), template_(factory_template) {}

HRESULT CClassFactory::NonDelegatingQueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IClassFactory) return GetInterface(static_cast<IClassFactory*>(this), ppv);
  return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT CClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  // An aggregated object can only be asked for its own unknown.
  if (outer && !(riid == IID_IUnknown)) return CLASS_E_NOAGGREGATION;
  HRESULT hr = S_OK;
  CUnknown* object = template_->m_lpfnNew(outer, &hr);
  // The creation function may return null with a failure in hr; a null with a success code in hr
  // is reported as E_OUTOFMEMORY.
  if (!object) return FAILED(hr) ? hr : E_OUTOFMEMORY;
  // Hold the object across the query so a failed query frees it.
  IUnknown* inner = object->InnerUnknown();
  inner->AddRef();
  // A failure the creation function left in hr is returned as it is, and the query is skipped.
  if (SUCCEEDED(hr)) hr = inner->QueryInterface(riid, ppv);
  inner->Release();
  return hr;
}

HRESULT CClassFactory::LockServer(BOOL lock) {
  if (lock)
    ++g_server_locks;
  else
    --g_server_locks;
  return S_OK;
}

HRESULT KitDllGetClassObject(const FactoryTable& table, REFCLSID clsid, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  // Only IUnknown and IClassFactory pass; any other id is refused before the table is searched.
  if (!(riid == IID_IUnknown) && !(riid == IID_IClassFactory)) return E_NOINTERFACE;
  // Linear search where the first matching class id wins, so a later duplicate entry is never
  // reached.
  for (int i = 0; i < table.count; ++i) {
    const CFactoryTemplate& entry = table.templates[i];
    if (*entry.m_ClsID == clsid)
      return GetInterface(static_cast<IClassFactory*>(new CClassFactory(&entry)), ppv);
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT KitDllCanUnloadNow() {
  return (ActiveObjectCount() == 0 && CClassFactory::ServerLocks() == 0) ? S_OK : S_FALSE;
}

}  // namespace tollimar::mux
