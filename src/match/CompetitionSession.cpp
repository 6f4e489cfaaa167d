/*
 * Keeps the competition match under way as a shared engine service: of() finds it, start() puts in
 * a new record for one fixture and end() takes it out.
 */
#include "match/CompetitionSession.h"

#include <memory>

#include "platform/core/Engine.h"
#include "platform/persist/SettingsStore.h"

namespace pa {

CompetitionSession* CompetitionSession::of(Engine& engine) {
  return engine.services().get<CompetitionSession>();
}

void CompetitionSession::start(Engine& engine, std::size_t fixture) {
  auto s = std::make_shared<CompetitionSession>();
  s->fixture = fixture;
  engine.services().set(s);
}

void CompetitionSession::end(Engine& engine) {
  engine.services().reset<CompetitionSession>();
}

void CompetitionSession::leave(Engine& engine) {
  end(engine);
  SettingsStore& store = engine.settings();
  // Rewritten only when it holds the competition's value.
  if (store.getString("KindCompetition") == kCompetitionMatch) store.setString("KindCompetition", "Friendly");
}

}  // namespace pa
