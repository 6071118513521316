#pragma once

#include <memory>
#include <string>

#include "kit/unknown.h"
#include "module_exports.h"

namespace tollimar::mux::host {

// A tollmux module loaded by path, as any host loads it.
class LoadedModule {
 public:
  // Empty (with the loader's message in *error) when the file cannot be loaded or lacks an entry point.
  static std::unique_ptr<LoadedModule> Load(const std::string& path, std::string* error);
  ~LoadedModule();

  // A new object of the class, asked for the interface iid.
  HRESULT CreateInstance(const CLSID& clsid, const IID& iid, void** ppv) const;
  HRESULT RegisterServer() const { return register_(); }
  HRESULT UnregisterServer() const { return unregister_(); }
  HRESULT CanUnloadNow() const { return can_unload_(); }

 private:
  LoadedModule() = default;

  void* handle_ = nullptr;
  DllGetClassObjectFunction get_class_object_ = nullptr;
  DllCanUnloadNowFunction can_unload_ = nullptr;
  DllRegisterServerFunction register_ = nullptr;
  DllUnregisterServerFunction unregister_ = nullptr;
};

}  // namespace tollimar::mux::host
