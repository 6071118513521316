#pragma once

#include "kit/registration_data.h"
#include "kit/unknown.h"

namespace tollimar::mux {

// Makes objects of one template of the module's table.
class CClassFactory : public CUnknown, public IClassFactory {
 public:
  explicit CClassFactory(const CFactoryTemplate* factory_template);

  TOLLMUX_DECLARE_IUNKNOWN
  HRESULT NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override;
  HRESULT LockServer(BOOL lock) override;

  static int ServerLocks();

 private:
  const CFactoryTemplate* template_;
};

// The module entry points over the module's template table.
HRESULT KitDllGetClassObject(const FactoryTable& table, REFCLSID clsid, REFIID riid, void** ppv);
HRESULT KitDllCanUnloadNow();

}  // namespace tollimar::mux
