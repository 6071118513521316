#pragma once

#include <atomic>
#include <memory>
#include <vector>

class QObject;

namespace tollimar {

// Whether the receiver of a hand-over still exists. Workers carry tokens;
// the user-interface thread ends the lifetime, and checks tokens before it
// runs a hand-over, so a hand-over to a receiver that is gone is dropped.
class LifetimeToken {
 public:
  LifetimeToken() = default;  // a token that is always alive
  bool Alive() const {
    for (const auto& state : states_) {
      if (!state->load(std::memory_order_acquire)) return false;
    }
    return true;
  }
  // Alive while both this and `other` are.
  LifetimeToken And(const LifetimeToken& other) const {
    LifetimeToken both = *this;
    both.states_.insert(both.states_.end(), other.states_.begin(), other.states_.end());
    return both;
  }

 private:
  friend class Lifetime;
  explicit LifetimeToken(std::shared_ptr<const std::atomic<bool>> state) : states_{std::move(state)} {}
  std::vector<std::shared_ptr<const std::atomic<bool>>> states_;
};

// The owner's side: alive from construction until End() or destruction.
// User-interface thread only.
class Lifetime {
 public:
  Lifetime() : state_(std::make_shared<std::atomic<bool>>(true)) {}
  ~Lifetime() { End(); }
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;

  void End() { state_->store(false, std::memory_order_release); }
  bool Alive() const { return state_->load(std::memory_order_acquire); }
  LifetimeToken Token() const { return LifetimeToken(state_); }

  // The lifetime of a QObject: ends when the object is destroyed. Call on
  // the object's thread.
  static LifetimeToken Of(QObject* object);

 private:
  std::shared_ptr<std::atomic<bool>> state_;
};

}  // namespace tollimar
