/*
 * Builds the default table from key and pad names to action names, and hands it to the engine's
 * live bindings. Keys and pads lead to the same action names.
 */
#include "scenes/KeyScheme.h"

#include <string>

#include "match/InputNames.h"
#include "platform/input/LiveBindings.h"

namespace pa {

namespace {

// The d-pad and the left stick share each direction. SDL's vertical axis grows downwards, so its
// minus half is forward. Back gives the same coin target on both pads, while the other actions
// belong to the person passed in.
void padOf(Bindings::Map& m, const names::PersonButtons& p) {
  m["dpup"] = m["lefty-"] = {p.forward};
  m["dpdown"] = m["lefty+"] = {p.back};
  m["dpright"] = m["leftx+"] = {p.right};
  m["dpleft"] = m["leftx-"] = {p.left};
  m["b"] = {p.pass};
  m["a"] = {p.shoot};
  m["back"] = {std::string(kCoinTarget)};
}

}  // namespace

Bindings gameKeyScheme() {
  const names::PersonButtons& one = names::kPerson1;
  const names::PersonButtons& two = names::kPerson2;
  Bindings b;
  // The menus answer to person 1's names, so Return also confirms and the arrows also steer
  // person 1.
  b.keys["w"] = {one.forward};
  b.keys["s"] = {one.back};
  b.keys["d"] = {one.right};
  b.keys["a"] = {one.left};
  b.keys["q"] = {one.pass};
  b.keys["e"] = {one.shoot};
  b.keys["up"] = {one.forward};
  b.keys["down"] = {one.back};
  b.keys["right"] = {one.right};
  b.keys["left"] = {one.left};
  b.keys["return"] = {one.shoot};
  b.keys["i"] = {two.forward};
  b.keys["k"] = {two.back};
  b.keys["l"] = {two.right};
  b.keys["j"] = {two.left};
  b.keys["u"] = {two.pass};
  b.keys["o"] = {two.shoot};
  b.keys["f"] = {std::string(kCoinTarget)};
  padOf(b.pads[0], one);
  padOf(b.pads[1], two);
  return b;
}

void installKeyScheme(Engine& engine) {
  LiveBindings::of(engine).setDefaults(gameKeyScheme());
}

}  // namespace pa
