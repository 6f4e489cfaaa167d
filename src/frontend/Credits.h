#pragma once
// The front end's shared ways with the cabinet's credits: writing a screen's count back to
// the surviving GlobalControl (told to the event log as "credits" whenever it changes) and the
// coin signal on the raw "Horizontal" axis.
#include "platform/core/Engine.h"

namespace pa {

// The raw "Horizontal" value above which a coin pulse counts.
inline constexpr float kCoinThreshold = 0.5f;
// A coin's dead time: a signal held high counts one credit per second.
inline constexpr float kCoinDeadTime = 1.0f;
// Volume of the coin and click sounds on every menu screen.
inline constexpr float kMenuSoundVolume = 0.7f;

bool coinSignal(const Input& input);
// Writes `licznik` into GlobalControl.licznik (when there is one) and emits "credits" when the
// value changed.
void saveCredits(Engine& engine, float licznik);

}  // namespace pa
