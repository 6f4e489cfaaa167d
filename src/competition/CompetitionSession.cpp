/*
 * Keeps the competition match under way in the engine's services, where start() puts it, of()
 * finds it from any scene and end() drops it.
 */
#include "competition/CompetitionSession.h"

#include <memory>

#include "platform/core/Engine.h"

namespace pa {

CompetitionSession* CompetitionSession::of(Engine& engine) { return engine.services().get<CompetitionSession>(); }

void CompetitionSession::start(Engine& engine, std::size_t fixture) {
  auto s = std::make_shared<CompetitionSession>();
  s->fixture = fixture;
  engine.services().set(s);
}

void CompetitionSession::end(Engine& engine) { engine.services().reset<CompetitionSession>(); }

}  // namespace pa
