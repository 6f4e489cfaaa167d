/*
 * Tests the coin axis and stores a screen's credit count. The comparison must come before the
 * assignment, or no change would be told.
 */
#include "frontend/Credits.h"

#include <cmath>

#include "match/GlobalControl.h"

namespace pa {

bool coinSignal(const Input& input) {
  return input.getAxisRaw("Horizontal") > kCoinThreshold;
}

void saveCredits(Engine& engine, float licznik) {
  GlobalControl* g = GlobalControl::Instance(engine);
  if (!g) return;
  if (g->licznik != licznik) {
    engine.events().emit("credits", {{"credits", static_cast<int>(std::lround(licznik))}});
  }
  g->licznik = licznik;
}

}  // namespace pa
