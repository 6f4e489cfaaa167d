#pragma once
// Plays clips on a figure whose bones are child objects found by name. play() replaces what
// plays, crossFade() blends over 0.3 s from the current pose; events placed at clip times call
// named receivers on the figure's components (`_eventShoot`). Poses are applied by the scene's
// AnimationSystem after every component's update, so game code sees them in lateUpdate.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/core/Component.h"

namespace pa {

class Animation : public Component {
 public:
  static constexpr float kCrossFadeSeconds = 0.3f;

  // Clips are known by their names; adding a clip of a known name replaces it.
  void addClip(std::shared_ptr<const AnimationClip> clip);
  void addClips(const ClipLibrary& clips);
  bool hasClip(std::string_view name) const { return find(name) >= 0; }

  // Replaces whatever plays. A clip that is already playing goes on from where it is, so a
  // state that asks for its clip every frame does not freeze it at the first frame.
  bool play(std::string_view name);
  // Fades `name` in and every other clip out over `seconds`; starts it from the beginning
  // unless it is already playing. Asking again for the clip being faded in changes nothing.
  bool crossFade(std::string_view name, float seconds = kCrossFadeSeconds);
  // Stops every clip (or one); the bones keep the pose they have.
  void stop();
  void stop(std::string_view name);

  bool isPlaying(std::string_view name) const;
  bool isPlaying() const;

  // Playback speed of one clip (1 = as authored); negative and non-finite values count as 0.
  void setSpeed(std::string_view clip, float speed);
  float speed(std::string_view clip) const;
  // 0 at the start, 1 at the end of one play; a loop goes on counting (1.5 = half way
  // through the second play). 0 for a clip that is not playing.
  float normalizedTime(std::string_view clip) const;
  // Blend weight of a playing clip, 0..1; 0 when it is not playing.
  float weight(std::string_view clip) const;

  // Adds an event to this figure's copy of the clip. An event equal to one the clip already
  // has (same time and receiver) is not added twice, so data and code may both name it.
  void addEvent(std::string_view clip, float time, std::string receiver);

  // The game reads this bone's placement (a head it turns, a hand that holds the ball): it and
  // the bones above it keep being posed when the figure's other bones are not.
  void keepPosed(const GameObject& bone);
  // When not every bone is posed (no picture drawn), the kept bones take the pose of the last
  // step only once something asks for it: call this before reading one of them.
  void pose();

  // Called by AnimationSystem once per frame: advances time and fades, poses the bones (all of
  // them, or else notes the pose of those kept posed for pose()), then ends finished once-clips
  // and calls the events that playback passed, in time order.
  void step(float dt, bool allBones = true);
  void forgetBone(const GameObject& bone);

  Animation() = default;
  ~Animation() override;

  // A snapshot's part: where each clip stands and the pose a fade or a kept bone waits on.
  struct Kept {
    struct Clip {
      float speed = 1.0f;
      double time = 0.0, loops = 0.0;
      float weight = 0.0f, fadeRate = 0.0f;
      bool playing = false, fresh = false, finishing = false;
    };
    std::vector<Clip> clips;
    std::vector<int> playing;
    std::vector<vec3> basePositions;
    std::vector<quat> baseRotations;
    bool baseValid = false;
    int fadeTarget = -1;
    struct Active {
      const AnimationClip* clip = nullptr;
      const std::vector<int>* trackOfBone = nullptr;
      float clipTime = 0.0f, weight = 0.0f;
    };
    std::vector<Active> pendingClips;
    float pendingBase = 0.0f, pendingNorm = 1.0f;
    bool posePending = false;
  };
  void keep(Kept& k) const;
  void putBack(const Kept& k);
  void update() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  struct State {
    std::shared_ptr<const AnimationClip> clip;
    std::vector<AnimationEvent> events;
    std::vector<int> trackOfBone;  // per bone: index into clip->tracks, or -1
    float speed = 1.0f;
    double time = 0.0;   // clip seconds since the clip started; a loop keeps it within one play
    double loops = 0.0;  // plays of a loop completed, counted apart so time stays small
    float weight = 0.0f;
    float fadeRate = 0.0f;  // weight per second while fading
    bool playing = false;
    bool fresh = false;      // started since the last step: events at the start time fire
    bool finishing = false;  // a once-clip that reached its end this step
  };
  struct Bone {
    GameObject* object = nullptr;
    std::string name;
    vec3 restPosition{0.0f};
    quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    vec3 basePosition{0.0f};  // pose the current cross-fade started from
    quat baseRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool kept = false;  // posed even when the figure's other bones are not
  };
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  struct Pending {
    double time;  // seconds into this step at which playback passed the event
    const std::string* receiver;
  };

  int find(std::string_view name) const;
  int require(std::string_view name);
  void reset(State& s, bool playing);
  void bind();
  void captureBase();
  struct ActiveClip;
  // The blend of the playing clips right now into `out`, with the share of the base pose and
  // the factor that makes the weights add up to 1; false when no clip weighs in.
  bool blend(std::vector<ActiveClip>& out, float& baseWeight, float& norm);
  void applyPose(const std::vector<ActiveClip>& clips, float baseWeight, float norm, bool allBones);
  void flushPose();
  void markKept();
  void collectEvents(State& s, double t0, double t1, std::vector<Pending>& out) const;

  std::vector<State> states_;
  std::vector<int> playing_;  // indexes of the playing states, ascending
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> stateOfClip_;  // index into states_
  struct Recent {
    std::string_view name;  // a key of stateOfClip_ (map keys stay put)
    int index = -1;
  };
  mutable std::array<Recent, 4> recent_{};  // the latest clips found by name, newest first
  std::vector<Bone> bones_;
  std::vector<const GameObject*> kept_;
  std::vector<std::size_t> keptBones_;  // indexes of the bones marked kept, ascending
  bool bound_ = false;
  bool baseValid_ = false;
  int fadeTarget_ = -1;
  std::vector<Pending> pending_;
  struct ActiveClip {
    const AnimationClip* clip;
    const std::vector<int>* trackOfBone;
    float clipTime;  // within one play
    float weight;
  };
  std::vector<ActiveClip> activeScratch_;
  // The kept bones' pose of the last step, not yet applied (see pose()).
  std::vector<ActiveClip> pendingClips_;
  float pendingBase_ = 0.0f;
  float pendingNorm_ = 1.0f;
  bool posePending_ = false;
  bool listed_ = false;  // on the AnimationSystem's list
  friend class AnimationSystem;
};

}  // namespace pa
