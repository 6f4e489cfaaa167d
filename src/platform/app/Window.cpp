#include "platform/app/Window.h"

namespace pa {

std::shared_ptr<EngineSystem> openWindow(Engine&, const AppOptions&, std::string& error) {
  error = "this build has no window support";
  return nullptr;
}

}  // namespace pa
