// The window's device layer driven through SDL itself: virtual game controllers (a pad SDL
// has a mapping for) and virtual joysticks (no mapping: a cabinet encoder, or a home player's
// unknown pad) are plugged, pressed, moved and unplugged, and the names the game reads, and
// the side each press counts for, are checked. No display is needed.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "platform/core/Log.h"
#include "platform/input/DeviceInput.h"
#include "platform/input/Input.h"
#include "platform/input/LiveBindings.h"
#include "platform/input/internal/SdlDevices.h"
#include "scenes/KeyScheme.h"

namespace pa {
namespace {

enum class Kind { Pad, Joystick };
enum class Act { Plug, Button, Axis, Hat, Unplug };

struct Step {
  Act act;
  int device = 0;  // the n-th device plugged in this case
  int index = 0;   // button or axis; the kind for Plug
  int value = 0;   // axis value, hat bits, or 1 / 0 for a button
};
Step plug(Kind k) {
  return {Act::Plug, 0, static_cast<int>(k)};
}
Step press(int device, int button, bool down = true) {
  return {Act::Button, device, button, down ? 1 : 0};
}
Step axis(int device, int a, int value) {
  return {Act::Axis, device, a, value};
}
Step hat(int device, int bits) {
  return {Act::Hat, device, 0, bits};
}
Step unplug(int device) {
  return {Act::Unplug, device};
}

// A mapped pad's buttons and axes in SDL's game-controller order (its virtual mapping).
constexpr int kA = SDL_CONTROLLER_BUTTON_A, kB = SDL_CONTROLLER_BUTTON_B, kBack = SDL_CONTROLLER_BUTTON_BACK,
              kDpDown = SDL_CONTROLLER_BUTTON_DPAD_DOWN;
constexpr int kLeftX = SDL_CONTROLLER_AXIS_LEFTX, kLeftY = SDL_CONTROLLER_AXIS_LEFTY;

struct Case {
  const char* what;
  bool cabinet, swapped;
  std::vector<Step> steps;
  std::vector<std::string> held;             // every game button held at the end
  float horizontal = 0.0f, vertical = 0.0f;  // the raw axes at the end
  // The one press noted for OPTIONS' rebinding: its side and control (unchecked when empty).
  std::optional<std::pair<int, std::string>> lastPress = std::nullopt;
  unsigned presses = 1;  // how many presses that side noted
};

class SdlDevicesTest : public testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  }
  void TearDown() override {
    for (auto& [id, joy] : handles_) {
      SDL_JoystickClose(joy);
      if (const int index = indexOf(id); index >= 0) SDL_JoystickDetachVirtual(index);
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }

  static int indexOf(SDL_JoystickID id) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
    }
    return -1;
  }

  static void pump(SdlDevices& sdl, Input& input) {
    SDL_JoystickUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) sdl.handle(e);
    input.update(1.0f / 60.0f);
  }

  // `mapped`: SDL has a game-controller mapping for it (a pad, or a joystick given one).
  SDL_JoystickID attach(Kind kind, bool mapped = false) {
    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = kind == Kind::Pad ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
    d.naxes = kind == Kind::Pad ? SDL_CONTROLLER_AXIS_MAX : 4;
    d.nbuttons = kind == Kind::Pad ? SDL_CONTROLLER_BUTTON_MAX : 10;
    d.nhats = kind == Kind::Pad ? 0 : 1;
    d.name = kind == Kind::Pad ? "virtual pad" : "virtual joystick";
    // With ids, the GUID is made of them (not of the name), and a mapping line can name it.
    d.vendor_id = 0x1234;
    d.product_id = kind == Kind::Pad ? 1 : 2;
    const int index = SDL_JoystickAttachVirtualEx(&d);
    EXPECT_GE(index, 0) << SDL_GetError();
    EXPECT_EQ(SDL_IsGameController(index) == SDL_TRUE, mapped || kind == Kind::Pad) << d.name;
    SDL_Joystick* joy = SDL_JoystickOpen(index);
    const SDL_JoystickID id = SDL_JoystickInstanceID(joy);
    handles_[id] = joy;
    return id;
  }

  void run(const Case& c) {
    SCOPED_TRACE(c.what);
    Input input;
    DeviceInput devices(input, gameKeyScheme());
    Log log;
    log.setEcho(false);
    LiveBindings live;
    live.setPadsSwapped(c.swapped);
    SdlDevices sdl(devices, log, &live, c.cabinet);
    std::vector<SDL_JoystickID> plugged;
    auto pump = [&] { SdlDevicesTest::pump(sdl, input); };
    pump();  // whatever was there before this case
    for (const Step& s : c.steps) {
      SDL_Joystick* joy = s.act == Act::Plug ? nullptr : handles_.at(plugged.at(static_cast<std::size_t>(s.device)));
      switch (s.act) {
        case Act::Plug:
          plugged.push_back(attach(static_cast<Kind>(s.index)));
          break;
        case Act::Button:
          SDL_JoystickSetVirtualButton(joy, s.index, static_cast<Uint8>(s.value));
          break;
        case Act::Axis:
          SDL_JoystickSetVirtualAxis(joy, s.index, static_cast<Sint16>(s.value));
          break;
        case Act::Hat:
          SDL_JoystickSetVirtualHat(joy, 0, static_cast<Uint8>(s.value));
          break;
        case Act::Unplug: {
          const SDL_JoystickID id = plugged.at(static_cast<std::size_t>(s.device));
          SDL_JoystickClose(joy);
          handles_.erase(id);
          SDL_JoystickDetachVirtual(indexOf(id));
          break;
        }
      }
      pump();
    }
    std::vector<std::string> held;
    for (int b = 0; b <= kLastGameButton; ++b) {
      const std::string name = "joystick button " + std::to_string(b);
      if (input.getKey(name)) held.push_back(name);
    }
    EXPECT_EQ(held, c.held);
    EXPECT_FLOAT_EQ(input.getAxisRaw("Horizontal"), c.horizontal);
    EXPECT_FLOAT_EQ(input.getAxisRaw("Vertical"), c.vertical);
    if (c.lastPress) {
      EXPECT_EQ(live.padPresses(c.lastPress->first), c.presses);
      EXPECT_EQ(live.lastPadControl(c.lastPress->first), c.lastPress->second);
      EXPECT_EQ(live.padPresses(1 - c.lastPress->first), 0u);
    }
    // Everything unplugged: nothing stays held.
    for (std::size_t i = 0; i < plugged.size(); ++i) {
      if (handles_.count(plugged[i])) {
        SDL_JoystickClose(handles_[plugged[i]]);
        handles_.erase(plugged[i]);
        SDL_JoystickDetachVirtual(indexOf(plugged[i]));
      }
    }
    pump();
    for (int b = 0; b <= kLastGameButton; ++b) EXPECT_FALSE(input.getKey("joystick button " + std::to_string(b))) << b;
    EXPECT_EQ(input.getAxisRaw("Horizontal"), 0.0f);
  }

  std::map<SDL_JoystickID, SDL_Joystick*> handles_;
};

// Person 1's buttons: forward 5, back 6, right 3, left 4, pass 11, shoot 10; person 2's:
// forward 7, back 0, right 1, left 2, pass 9, shoot 8. A pad's Back is the coin (Horizontal 1).
TEST_F(SdlDevicesTest, VirtualPadsAndJoysticksPressTheNamesOfTheirSide) {
  const Kind P = Kind::Pad, J = Kind::Joystick;
  const std::pair<int, std::string> side1a{0, "a"}, side2a{1, "a"};
  const Case cases[] = {
      // A mapped pad.
      {"pad: A shoots for side 1", false, false, {plug(P), press(0, kA)}, {"joystick button 10"}, 0, 0, side1a},
      {"pad, sides swapped: A shoots for side 2",
       false,
       true,
       {plug(P), press(0, kA)},
       {"joystick button 8"},
       0,
       0,
       side2a},
      {"pad: B released again holds nothing",
       false,
       false,
       {plug(P), press(0, kB), press(0, kB, false)},
       {},
       0,
       0,
       std::pair<int, std::string>{0, "b"}},
      {"pad: Back is the coin",
       false,
       false,
       {plug(P), press(0, kBack)},
       {},
       1,
       0,
       std::pair<int, std::string>{0, "back"}},
      {"pad: d-pad down",
       false,
       false,
       {plug(P), press(0, kDpDown)},
       {"joystick button 6"},
       0,
       0,
       std::pair<int, std::string>{0, "dpdown"}},
      {"pad: stick full right", false, false, {plug(P), axis(0, kLeftX, 32767)}, {"joystick button 3"}},
      {"pad: stick full left", false, false, {plug(P), axis(0, kLeftX, -32768)}, {"joystick button 4"}},
      {"pad: stick up is forward", false, false, {plug(P), axis(0, kLeftY, -32768)}, {"joystick button 5"}},
      {"pad: a stick at 0.4 presses nothing", false, false, {plug(P), axis(0, kLeftX, 13107)}, {}},
      {"pad: at 0.6 it does", false, false, {plug(P), axis(0, kLeftX, 19660)}, {"joystick button 3"}},
      {"pad: back to the middle releases", false, false, {plug(P), axis(0, kLeftX, 32767), axis(0, kLeftX, 0)}, {}},
      // Plugging and unplugging.
      {"two pads: the second plays side 2",
       false,
       false,
       {plug(P), plug(P), press(1, kA)},
       {"joystick button 8"},
       0,
       0,
       side2a},
      {"two pads swapped: the second plays side 1",
       false,
       true,
       {plug(P), plug(P), press(1, kA)},
       {"joystick button 10"},
       0,
       0,
       side1a},
      {"unplugged while held: released", false, false, {plug(P), press(0, kA), unplug(0)}, {}, 0, 0, side1a},
      {"the first unplugged: a new pad takes side 1, the second keeps side 2",
       false,
       false,
       {plug(P), plug(P), unplug(0), plug(P), press(2, kA), press(1, kB)},
       {"joystick button 9", "joystick button 10"},
       0,
       0,
       std::nullopt},
      // An unmapped joystick at home: a pad of its own.
      {"joystick: button 0 shoots for side 1",
       false,
       false,
       {plug(J), press(0, 0)},
       {"joystick button 10"},
       0,
       0,
       side1a},
      {"joystick: axis 0 right steers, no coin", false, false, {plug(J), axis(0, 0, 32767)}, {"joystick button 3"}},
      {"joystick: axis 1 up is forward", false, false, {plug(J), axis(0, 1, -32768)}, {"joystick button 5"}},
      {"joystick: axis 2 does nothing", false, false, {plug(J), axis(0, 2, 32767)}, {}},
      {"joystick: hat down",
       false,
       false,
       {plug(J), hat(0, SDL_HAT_DOWN)},
       {"joystick button 6"},
       0,
       0,
       std::pair<int, std::string>{0, "dpdown"}},
      {"joystick: hat left then centred",
       false,
       false,
       {plug(J), hat(0, SDL_HAT_LEFT), hat(0, SDL_HAT_CENTERED)},
       {},
       0,
       0,
       std::pair<int, std::string>{0, "dpleft"}},
      {"joystick: hat up, then up and right: two presses",
       false,
       false,
       {plug(J), hat(0, SDL_HAT_UP), hat(0, SDL_HAT_RIGHTUP)},
       {"joystick button 3", "joystick button 5"},
       0,
       0,
       std::pair<int, std::string>{0, "dpright"},
       2},
      {"joystick: button 6 is Back, the coin",
       false,
       false,
       {plug(J), press(0, 6)},
       {},
       1,
       0,
       std::pair<int, std::string>{0, "back"}},
      {"joystick: button 9 is none of the pad's", false, false, {plug(J), press(0, 9)}, {}},
      {"joystick, sides swapped: side 2", false, true, {plug(J), press(0, 0)}, {"joystick button 8"}, 0, 0, side2a},
      {"a pad and a joystick: the joystick plays side 2",
       false,
       false,
       {plug(P), plug(J), press(1, 1)},
       {"joystick button 9"},
       0,
       0,
       std::pair<int, std::string>{1, "b"}},
      {"joystick unplugged while steering: released", false, false, {plug(J), axis(0, 0, 32767), unplug(0)}, {}},
      {"joystick unplugged: its side is free for the next pad",
       false,
       false,
       {plug(J), unplug(0), plug(P), press(1, kA)},
       {"joystick button 10"},
       0,
       0,
       side1a},
      // On a cabinet the unmapped joystick is the encoder, read raw.
      {"cabinet: button 0 is joystick button 0", true, false, {plug(J), press(0, 0)}, {"joystick button 0"}},
      {"cabinet: axis 0 right is the coin signal", true, false, {plug(J), axis(0, 0, 32767)}, {}, 1, 0},
      {"cabinet: axis 1 up is Vertical 1", true, false, {plug(J), axis(0, 1, -32768)}, {}, 0, 1},
      {"cabinet: unplugged, the coin signal stops", true, false, {plug(J), axis(0, 0, 32767), unplug(0)}, {}, 0, 0},
      {"cabinet: a mapped pad still plays side 1",
       true,
       false,
       {plug(J), plug(P), press(1, kA)},
       {"joystick button 10"},
       0,
       0,
       side1a},
  };
  for (const Case& c : cases) run(c);
}

// A mapping handed to SDL through the environment, as a line or as a file, makes the unknown
// joystick a standard gamepad: here its button 2 is A, so it shoots for side 1 (the joystick
// layout would have made button 2 "x", which plays nothing).
TEST_F(SdlDevicesTest, AMappingFromTheEnvironmentMakesAJoystickAGamepad) {
  // The virtual joystick's GUID, which the mapping names.
  const SDL_JoystickID probe = attach(Kind::Joystick);
  char guid[64] = {};
  SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(handles_.at(probe)), guid, sizeof guid);
  TearDown();
  handles_.clear();
  const std::string mapping = std::string(guid) + ",virtual joystick,a:b2,b:b3,leftx:a0,lefty:a1,platform:Linux,";
  test::TempDir dir;
  const std::string file = (dir.path / "gamecontrollerdb.txt").string();
  std::ofstream(file) << mapping << "\n";
  const struct {
    const char* variable;
    std::string value;
  } ways[] = {{"SDL_GAMECONTROLLERCONFIG", mapping}, {"SDL_GAMECONTROLLERCONFIG_FILE", file}};
  for (const auto& w : ways) {
    SCOPED_TRACE(w.variable);
    setenv(w.variable, w.value.c_str(), 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    unsetenv(w.variable);
    Input input;
    DeviceInput devices(input, gameKeyScheme());
    Log log;
    log.setEcho(false);
    {
      SdlDevices sdl(devices, log);
      const SDL_JoystickID id = attach(Kind::Joystick, true);
      pump(sdl, input);
      SDL_JoystickSetVirtualButton(handles_.at(id), 2, 1);
      pump(sdl, input);
      EXPECT_TRUE(input.getKey("joystick button 10"));
      SDL_JoystickSetVirtualButton(handles_.at(id), 2, 0);
      SDL_JoystickSetVirtualButton(handles_.at(id), 0, 1);  // the joystick layout's "a", unmapped here
      pump(sdl, input);
      EXPECT_FALSE(input.getKey("joystick button 10"));
    }
    TearDown();  // and the next way starts SDL afresh, reading its variable
    handles_.clear();
  }
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0);  // for TearDown
}

}  // namespace
}  // namespace pa
