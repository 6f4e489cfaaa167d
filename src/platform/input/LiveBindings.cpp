/*
 * Finds the engine's shared LiveBindings, creating and registering it on the first call so that
 * later callers get the same one.
 */
#include "platform/input/LiveBindings.h"

#include <memory>

#include "platform/core/Engine.h"

namespace pa {

LiveBindings& LiveBindings::of(Engine& engine) {
  if (LiveBindings* b = engine.services().get<LiveBindings>()) return *b;
  auto b = std::make_shared<LiveBindings>();
  engine.services().set<LiveBindings>(b);
  return *b;
}

}  // namespace pa
