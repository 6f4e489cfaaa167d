#pragma once
// The badges of the two chosen teams: each shield picks, from its list of badge images, the
// one named like the team stored under its settings key and shows it on its sprite renderer.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace pa {

struct Sprite;

class TeamShield : public Component {
 public:
  // Ten empty slots that the scene fills with one badge per team.
  std::vector<std::shared_ptr<Sprite>> shields = std::vector<std::shared_ptr<Sprite>>(10);
  void start() override;

 protected:
  explicit TeamShield(const char* key) : key_(key) {}

 private:
  const char* key_;
};

class AskLocalShield : public TeamShield {
 public:
  AskLocalShield() : TeamShield("Local") {}
};

class AskVisitShield : public TeamShield {
 public:
  AskVisitShield() : TeamShield("Visit") {}
};

}  // namespace pa
