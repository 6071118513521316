#pragma once

// Reference counting and interface lookup shared by every object of the kit.
// An object answers through its "non-delegating" unknown; when it is part of
// an aggregate, its public IUnknown methods go to the outer object instead.

#include <atomic>
#include <utility>

#include "kit/interfaces.h"

namespace tollimar::mux {

struct INonDelegatingUnknown {
  virtual HRESULT NonDelegatingQueryInterface(REFIID riid, void** ppv) = 0;
  virtual uint32_t NonDelegatingAddRef() = 0;
  virtual uint32_t NonDelegatingRelease() = 0;

 protected:
  ~INonDelegatingUnknown() = default;
};

// Live objects of the module, for DllCanUnloadNow.
int ActiveObjectCount();

class CUnknown : public INonDelegatingUnknown {
 public:
  CUnknown(const char* object_name, IUnknown* outer);
  CUnknown(const CUnknown&) = delete;
  CUnknown& operator=(const CUnknown&) = delete;
  virtual ~CUnknown();

  HRESULT NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
  uint32_t NonDelegatingAddRef() override;
  uint32_t NonDelegatingRelease() override;

  IUnknown* GetOwner() const { return owner_; }
  // The object's own IUnknown (the non-delegating one), as handed to an outer object.
  IUnknown* InnerUnknown() { return &inner_; }
  const char* ObjectName() const { return object_name_; }

 private:
  struct Inner : IUnknown {
    explicit Inner(CUnknown* object) : object(object) {}
    HRESULT QueryInterface(REFIID riid, void** ppv) override { return object->NonDelegatingQueryInterface(riid, ppv); }
    uint32_t AddRef() override { return object->NonDelegatingAddRef(); }
    uint32_t Release() override { return object->NonDelegatingRelease(); }
    CUnknown* object;
  };

  const char* object_name_;
  Inner inner_{this};
  IUnknown* owner_;
  std::atomic<uint32_t> references_{0};
};

// Hands out `object` as the interface asked for, with one reference added.
template <typename Interface>
HRESULT GetInterface(Interface* object, void** ppv) {
  *ppv = object;
  object->AddRef();
  return S_OK;
}

// The public IUnknown of a CUnknown-derived class: delegates to the owner.
#define TOLLMUX_DECLARE_IUNKNOWN                                                                            \
  HRESULT QueryInterface(REFIID riid, void** ppv) override { return GetOwner()->QueryInterface(riid, ppv); } \
  uint32_t AddRef() override { return GetOwner()->AddRef(); }                                               \
  uint32_t Release() override { return GetOwner()->Release(); }

// A counted reference to an interface.
template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  explicit ComPtr(T* p, bool add_ref = true) : p_(p) {
    if (p_ && add_ref) p_->AddRef();
  }
  ComPtr(const ComPtr& other) : ComPtr(other.p_) {}
  ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }
  ~ComPtr() { Reset(); }

  void Reset() {
    if (p_) std::exchange(p_, nullptr)->Release();
  }
  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // For out parameters: releases the current reference first.
  T** Out() {
    Reset();
    return &p_;
  }
  void** OutVoid() { return reinterpret_cast<void**>(Out()); }
  T* Detach() { return std::exchange(p_, nullptr); }

  template <typename U>
  HRESULT As(REFIID iid, ComPtr<U>* out) const {
    if (!p_) return E_POINTER;
    return p_->QueryInterface(iid, out->OutVoid());
  }

 private:
  T* p_ = nullptr;
};

}  // namespace tollimar::mux
