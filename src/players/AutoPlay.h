#pragma once
// A bot in the seat of person 1 (and of person 2 when two people play): it looks at what a
// person sees on screen (where the ball and the players are, who holds the ball, the ring
// under the steered player, the goals) and acts only by holding the game's input names, the
// ones the keyboard and the pads feed. Its own random numbers make it repeat for a seed.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/math/Math.h"
#include "platform/resources/FileWrite.h"

namespace pa {

class Ball;
class Camera;
class GameObject;

class AutoPlay : public EngineSystem {
 public:
  // With a `record` path every change the bot makes to a name is written there as a line of
  // an input script, so `--input-script` replays the same game without the bot.
  AutoPlay(Engine& engine, std::uint64_t seed, const std::string& record = {});
  ~AutoPlay() override;
  AutoPlay(const AutoPlay&) = delete;
  AutoPlay& operator=(const AutoPlay&) = delete;
  void beginFrame(float realDt) override;
  void sceneLoaded(Scene&) override { view_ = {}; }
  // Plays only this seat (0 the home side, 1 the visiting side) whatever the mode: one
  // machine of an online match plays its own side. -1 goes back to the usual seats.
  void onlySeat(int seat) { onlySeat_ = seat; }
  // False when a record was asked for and its file could not be made (why: recordError()).
  bool recording() const { return record_.isOpen(); }
  const std::string& recordError() const { return record_.error(); }
  // Closes the record; false with `error` set when any of it did not reach the file.
  bool finishRecord(std::string& error);

  // How the bot plays; the defaults play like a competent casual player.
  struct Style {
    float shootRange = 13.0f;  // units from the goal it attacks
    float aimCone = 20.0f;     // degrees off the goal it still shoots
    float chargeMin = 0.27f;   // seconds the shoot button is held (drawn per shot)
    float chargeMax = 0.36f;
    float tackleReach = 1.6f;      // units to a carrier in front of it; 0 never tackles
    float passWhenPressed = 2.5f;  // an opponent this close in front makes it pass; 0 never passes
    float reactionSeconds = 0.1f;  // how long a decision stands before it looks again
    float lead = 0.3f;             // seconds ahead it runs to meet a moving ball
    bool dodges = true;            // runs around an opponent in its way to goal
    bool idle = false;             // touches nothing at all
  };
  Style style;
  // The named ways to play of the balance runs (--autoplay-style), each with what it does.
  struct NamedStyle {
    const char* name;
    const char* meaning;
    Style (*make)();
  };
  static std::span<const NamedStyle> styles();
  // The style of that name; false for any other name.
  static bool styleNamed(const std::string& name, Style& out);
  // The names as a sentence lists them: "bot, beginner, newcomer or idle".
  static std::string styleChoices();

 private:
  // One person's seat: the names it presses and what it is doing.
  struct Seat {
    bool second = false;
    const char* up;
    const char* down;
    const char* left;
    const char* right;
    const char* pass;
    const char* shoot;
    float charging = -1.0f;  // seconds of the current charge; below 0 when not charging
    float chargeTarget = 0.0f;
    float tapLeft = 0.0f;   // seconds the pass button stays down
    float cooldown = 0.0f;  // seconds until the next pass or tackle
    float think = 0.0f;     // seconds until it looks again
  };
  // What stays put on the pitch for a whole scene: the ball, the sides, the rings under the
  // steered players, the goals and the camera. Looked up once a scene.
  struct View {
    bool found = false;
    Ball* ball = nullptr;
    std::vector<GameObject*> home;
    std::vector<GameObject*> visiting;
    const GameObject* ring[2] = {nullptr, nullptr};
    vec3 goal[2]{};  // the goal each seat attacks
    const Camera* camera = nullptr;
    const GameObject* twoPlayersMarker = nullptr;  // shown while two people play
  };
  const View& view();
  void play(Seat& seat, float dt);
  void press(const char* name, bool down);
  void steer(const Seat& seat, const vec3& direction);

  Engine& engine_;
  Random random_;
  Seat seats_[2];
  std::map<std::string, bool, std::less<>> held_;
  View view_;
  int onlySeat_ = -1;
  TextFileWriter record_;
};

}  // namespace pa
