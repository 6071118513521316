// The tollmux module: its class table, the filter's registration data and
// the C entry points hosts call.

#include "asf_mux_filter.h"
#include "asf_mux_ids.h"
#include "kit/class_factory.h"
#include "kit/registration.h"
#include "module_exports.h"

namespace tollimar::mux {
namespace {

// One media type, with null major and minor GUIDs.
const AMOVIESETUP_MEDIATYPE kPinTypes[] = {{&GUID_NULL, &GUID_NULL}};

const AMOVIESETUP_PIN kPins[] = {
    {u"Input", FALSE, FALSE, FALSE, FALSE, &GUID_NULL, u"Output", 1, kPinTypes},
    {u"Input", FALSE, FALSE, FALSE, FALSE, &GUID_NULL, u"Output", 1, kPinTypes},
};

// The pin count 2 must match the length of kPins, since registration reads that many entries.
const AMOVIESETUP_FILTER kFilter = {&CLSID_AsfMuxer, u"Tollimar ASF Muxer", MERIT_DO_NOT_USE, 2, kPins};

// There is no init routine, so registration calls none for this class.
const CFactoryTemplate kTemplates[] = {
    {u"Tollimar ASF Muxer", &CLSID_AsfMuxer, CAsfMuxer::CreateInstance, nullptr, &kFilter},
};

// The count 1 must match the length of kTemplates, since registration walks that many entries.
constexpr FactoryTable kTable{kTemplates, 1};

}  // namespace
}  // namespace tollimar::mux

using tollimar::mux::HRESULT;

// C linkage and default visibility keep these entry points unmangled and exported from the shared
// object.
#define TOLLMUX_EXPORT extern "C" __attribute__((visibility("default")))

TOLLMUX_EXPORT HRESULT DllGetClassObject(const tollimar::mux::GUID* clsid, const tollimar::mux::GUID* iid,
                                         void** ppv) {
  // Null pointers are rejected here, since the kit call takes references.
  if (!clsid || !iid) return tollimar::mux::E_POINTER;
  return tollimar::mux::KitDllGetClassObject(tollimar::mux::kTable, *clsid, *iid, ppv);
}

TOLLMUX_EXPORT HRESULT DllCanUnloadNow() { return tollimar::mux::KitDllCanUnloadNow(); }

TOLLMUX_EXPORT HRESULT DllRegisterServer() {
  return tollimar::mux::AMovieDllRegisterServer2(tollimar::mux::kTable, tollimar::mux::TRUE);
}

TOLLMUX_EXPORT HRESULT DllUnregisterServer() {
  return tollimar::mux::AMovieDllRegisterServer2(tollimar::mux::kTable, tollimar::mux::FALSE);
}
