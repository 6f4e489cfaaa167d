#pragma once
// The game window with its renderer, as an engine system. Returns nullptr and sets `error`
// when no window can be opened (no display).
#include <memory>
#include <string>

#include "platform/app/CommandLine.h"
#include "platform/core/Engine.h"

namespace pa {

std::shared_ptr<EngineSystem> openWindow(Engine& engine, const AppOptions& options, std::string& error);

}  // namespace pa
