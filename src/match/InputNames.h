#pragma once
// The game's input names for each person's actions, as every device ends in them
// (docs/controls.md): forward, back, left, right, pass, shoot.
namespace pa::names {

struct PersonButtons {
  const char* forward;
  const char* back;
  const char* left;
  const char* right;
  const char* pass;
  const char* shoot;
};

inline constexpr PersonButtons kPerson1{"joystick button 5", "joystick button 6",  "joystick button 4",
                                        "joystick button 3", "joystick button 11", "joystick button 10"};
inline constexpr PersonButtons kPerson2{"joystick button 7", "joystick button 0", "joystick button 2",
                                        "joystick button 1", "joystick button 9", "joystick button 8"};

}  // namespace pa::names
