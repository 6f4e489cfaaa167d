#include "match/GlobalControl.h"

#include "platform/core/Engine.h"

namespace pa {

namespace {
// The instance is an engine service, so "empty" means no GlobalControl in this engine yet.
struct GlobalControlSlot {
  GlobalControl* instance = nullptr;
};

GlobalControlSlot& slot(Engine& engine) {
  if (auto* s = engine.services().get<GlobalControlSlot>()) return *s;
  engine.services().set(std::make_shared<GlobalControlSlot>());
  return *engine.services().get<GlobalControlSlot>();
}
}  // namespace

GlobalControl* GlobalControl::Instance(Engine& engine) {
  return slot(engine).instance;
}

void GlobalControl::awake() {
  GlobalControlSlot& s = slot(engine());
  if (s.instance == nullptr) {
    scene().dontDestroyOnLoad(gameObject());
    s.instance = this;
  } else if (s.instance != this) {
    // A scene loaded again brings its own copy: it goes, the first one stays.
    scene().destroy(gameObject());
  }
}

void GlobalControl::onDestroy() {
  GlobalControlSlot& s = slot(engine());
  if (s.instance == this) s.instance = nullptr;
}

}  // namespace pa
