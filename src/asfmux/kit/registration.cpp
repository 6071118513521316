/*
 * Writes or removes the registry store entries for a module's classes. The store is loaded once
 * and edited in memory for each template. Each class gets a section with its module path and
 * threading model, plus a filter section with name, merit and pins when filter data is present.
 * The store is saved only if something changed.
 */
#include "kit/registration.h"

#include <cstdio>

#include "kit/interfaces.h"
#include "kit/profile_text.h"
#include "kit/wide_text.h"

namespace tollimar::mux {

namespace {

std::string Text(const WCHAR* wide) { return wide ? WideToUtf8(wide) : std::string(); }

std::string Flag(BOOL value) { return value ? "1" : "0"; }

// A null class pointer is written as the null GUID.
std::string GuidOrNull(const CLSID* clsid) { return GuidToString(clsid ? *clsid : GUID_NULL); }

void WriteClass(ProfileText& store, const CFactoryTemplate& entry, const std::string& module_path) {
  const std::string section = ClassSection(*entry.m_ClsID);
  store.SetValue(section, "@", Text(entry.m_Name));
  // The module path goes under the class's InprocServer32 subsection as its default "@" value.
  store.SetValue(section + "\\InprocServer32", "@", module_path);
  store.SetValue(section + "\\InprocServer32", "ThreadingModel", "Both");
}

void WriteFilter(ProfileText& store, const AMOVIESETUP_FILTER& filter) {
  const std::string section = FilterSection(*filter.clsID);
  char merit[16];
  // Merit is written as eight hex digits, so MERIT_DO_NOT_USE becomes 0x00200000; the buffer fits
  // those ten characters and the terminator.
  std::snprintf(merit, sizeof merit, "0x%08X", filter.dwMerit);
  store.SetValue(section, "FriendlyName", Text(filter.strName));
  store.SetValue(section, "CLSID", GuidToString(*filter.clsID));
  store.SetValue(section, "Merit", merit);
  store.SetValue(section, "Pins", std::to_string(filter.nPins));
  for (uint32_t p = 0; p < filter.nPins; ++p) {
    const AMOVIESETUP_PIN& pin = filter.lpPin[p];
    // Pin keys sit flat in the filter section, such as Pin1.Name, and each media type is stored as
    // "major/minor" under Pin1.Type0.
    const std::string prefix = "Pin" + std::to_string(p) + ".";
    store.SetValue(section, prefix + "Name", Text(pin.strName));
    store.SetValue(section, prefix + "Rendered", Flag(pin.bRendered));
    store.SetValue(section, prefix + "Output", Flag(pin.bOutput));
    store.SetValue(section, prefix + "Zero", Flag(pin.bZero));
    store.SetValue(section, prefix + "Many", Flag(pin.bMany));
    store.SetValue(section, prefix + "ConnectsToFilter", GuidOrNull(pin.clsConnectsToFilter));
    store.SetValue(section, prefix + "ConnectsToPin", Text(pin.strConnectsToPin));
    store.SetValue(section, prefix + "Types", std::to_string(pin.nTypes));
    for (uint32_t t = 0; t < pin.nTypes; ++t)
      store.SetValue(section, prefix + "Type" + std::to_string(t),
                     GuidOrNull(pin.lpTypes[t].clsMajorType) + "/" + GuidOrNull(pin.lpTypes[t].clsMinorType));
  }
}

}  // namespace

std::string ClassSection(const CLSID& clsid) { return "SOFTWARE\\Classes\\CLSID\\" + GuidToString(clsid); }

std::string FilterSection(const CLSID& clsid) {
  return "SOFTWARE\\Classes\\CLSID\\" + GuidToString(CLSID_LegacyAmFilterCategory) + "\\Instance\\" +
         GuidToString(clsid);
}

HRESULT AMovieDllRegisterServer2(const FactoryTable& table, BOOL do_register) {
  const std::string path = ModuleDataFolder() + kRegistryStoreName;
  ProfileText store;
  HRESULT hr = ProfileText::Load(path, &store);
  // A store that cannot be read stops the call before any template is touched.
  if (FAILED(hr)) return hr;
  bool changed = false;
  for (int i = 0; i < table.count; ++i) {
    const CFactoryTemplate& entry = table.templates[i];
    // The init routine is called with TRUE both when registering and when unregistering.
    if (entry.m_lpfnInit) entry.m_lpfnInit(TRUE, entry.m_ClsID);
    if (do_register) {
      WriteClass(store, entry, ModuleFilePath());
      if (entry.m_pAMovieSetup_Filter) WriteFilter(store, *entry.m_pAMovieSetup_Filter);
      // Registering always rewrites the store, even when the values are unchanged.
      changed = true;
    } else {
      // Unregistering saves only when a section was actually removed, so a second unregister
      // writes nothing.
      if (entry.m_pAMovieSetup_Filter) changed |= store.RemoveSectionTree(FilterSection(*entry.m_ClsID));
      changed |= store.RemoveSectionTree(ClassSection(*entry.m_ClsID));
    }
  }
  return changed ? store.Save(path) : S_OK;
}

}  // namespace tollimar::mux
