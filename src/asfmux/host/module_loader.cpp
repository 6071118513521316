/*
 * Opens a filter module with dlopen, looks up its four exported entry points and wraps them so the
 * host can register or unregister the module or create objects from it. The library handle stays
 * open until the LoadedModule is destroyed, so the function pointers stay valid for the object's
 * whole life.
 */
#include "host/module_loader.h"

#include <dlfcn.h>

namespace tollimar::mux::host {

std::unique_ptr<LoadedModule> LoadedModule::Load(const std::string& path, std::string* error) {
  std::unique_ptr<LoadedModule> module(new LoadedModule());
  // RTLD_NOW resolves every symbol at load time, so a module with a missing dependency fails here
  // instead of on its first call; RTLD_LOCAL keeps its symbols out of the global namespace.
  module->handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module->handle_) {
    *error = dlerror();
    return nullptr;
  }
  auto find = [&](const char* name) { return dlsym(module->handle_, name); };
  module->get_class_object_ = reinterpret_cast<DllGetClassObjectFunction>(find("DllGetClassObject"));
  module->can_unload_ = reinterpret_cast<DllCanUnloadNowFunction>(find("DllCanUnloadNow"));
  module->register_ = reinterpret_cast<DllRegisterServerFunction>(find("DllRegisterServer"));
  module->unregister_ = reinterpret_cast<DllUnregisterServerFunction>(find("DllUnregisterServer"));
  // All four entry points are required; returning null here destroys the half-built object, whose
  // destructor closes the handle.
  if (!module->get_class_object_ || !module->can_unload_ || !module->register_ || !module->unregister_) {
    *error = path + " is not a filter module: an entry point is missing";
    return nullptr;
  }
  return module;
}

LoadedModule::~LoadedModule() {
  if (handle_) dlclose(handle_);
}

HRESULT LoadedModule::CreateInstance(const CLSID& clsid, const IID& iid, void** ppv) const {
  ComPtr<IClassFactory> factory;
  // Gets the class factory for clsid first, then asks it for the object with no outer unknown; the
  // factory reference is released when the ComPtr leaves scope.
  HRESULT hr = get_class_object_(&clsid, &IID_IClassFactory, factory.OutVoid());
  if (FAILED(hr)) return hr;
  return factory->CreateInstance(nullptr, iid, ppv);
}

}  // namespace tollimar::mux::host
