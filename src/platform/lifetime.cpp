#include "platform/lifetime.h"

#include <QObject>

namespace tollimar {
namespace {

// A child of the watched object: destroyed with it, and with it the lifetime.
class LifetimeAnchor final : public QObject {
 public:
  explicit LifetimeAnchor(QObject* parent) : QObject(parent) {}
  Lifetime lifetime;
};

}  // namespace

LifetimeToken Lifetime::Of(QObject* object) {
  if (!object) return LifetimeToken(std::make_shared<const std::atomic<bool>>(false));
  for (QObject* child : object->children()) {
    if (auto* anchor = dynamic_cast<LifetimeAnchor*>(child)) return anchor->lifetime.Token();
  }
  auto* anchor = new LifetimeAnchor(object);  // owned by `object`
  return anchor->lifetime.Token();
}

}  // namespace tollimar
