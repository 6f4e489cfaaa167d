#include "platform/animation/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationSystem.h"
#include "platform/core/Engine.h"

namespace pa {

namespace {
// More passes of a loop in one step than this are not worth calling events for.
constexpr int kMaxLoopsPerStep = 64;
}  // namespace

void Animation::addClip(std::shared_ptr<const AnimationClip> clip) {
  if (!clip) return;
  flushPose();  // a waiting pose may use the clip this one replaces
  const int i = find(clip->name);
  if (i < 0) stateOfClip_.emplace(clip->name, static_cast<int>(states_.size()));
  State& s = i >= 0 ? states_[static_cast<std::size_t>(i)] : states_.emplace_back();
  if (i >= 0) reset(s, false);
  s.events = clip->events;
  s.clip = std::move(clip);
  bound_ = false;
}

void Animation::addClips(const ClipLibrary& clips) {
  for (const auto& [name, clip] : clips) addClip(clip);
}

int Animation::find(std::string_view name) const {
  // States asks for the same few clips every frame: those names are compared before hashing.
  for (const Recent& r : recent_) {
    if (r.index >= 0 && r.name == name) return r.index;
  }
  const auto it = stateOfClip_.find(name);
  if (it == stateOfClip_.end()) return -1;
  std::move_backward(recent_.begin(), recent_.end() - 1, recent_.end());
  recent_.front() = Recent{it->first, it->second};
  return it->second;
}

int Animation::require(std::string_view name) {
  const int i = find(name);
  if (i < 0) {
    engine().log().debugOnce("Animation: " + gameObject().name() + " has no clip \"" + std::string(name) + "\"");
  }
  return i;
}

void Animation::reset(State& s, bool playing) {
  // A started clip counts as fresh so that events at its start time fire on its first step.
  if (s.playing != playing) {
    const int index = static_cast<int>(&s - states_.data());
    const auto at = std::lower_bound(playing_.begin(), playing_.end(), index);
    if (playing) {
      playing_.insert(at, index);
    } else {
      playing_.erase(at);
    }
  }
  s.playing = playing;
  s.fresh = playing;
  s.finishing = false;
  s.time = 0.0;
  s.loops = 0.0;
  s.weight = 0.0f;
  s.fadeRate = 0.0f;
}

bool Animation::play(std::string_view name) {
  const int i = require(name);
  if (i < 0) return false;
  // Clips that are not playing are already at rest.
  for (std::size_t k = playing_.size(); k-- > 0;) {
    if (playing_[k] != i) reset(states_[static_cast<std::size_t>(playing_[k])], false);
  }
  State& s = states_[static_cast<std::size_t>(i)];
  if (!s.playing) reset(s, true);
  s.weight = 1.0f;
  s.fadeRate = 0.0f;
  fadeTarget_ = -1;
  baseValid_ = false;
  return true;
}

bool Animation::crossFade(std::string_view name, float seconds) {
  if (!(seconds > 0.0f) || !std::isfinite(seconds)) return play(name);  // also NaN and infinity
  const int i = require(name);
  if (i < 0) return false;
  State& target = states_[static_cast<std::size_t>(i)];
  if (fadeTarget_ == i && target.playing) return true;
  // Whatever weight the playing clips do not cover comes from the pose held right now.
  bind();
  captureBase();
  if (!target.playing) reset(target, true);
  target.fadeRate = (1.0f - target.weight) / seconds;
  for (std::size_t k = playing_.size(); k-- > 0;) {
    if (playing_[k] == i) continue;
    State& s = states_[static_cast<std::size_t>(playing_[k])];
    if (s.weight <= 0.0f) {
      reset(s, false);
    } else {
      s.fadeRate = -s.weight / seconds;
    }
  }
  fadeTarget_ = i;
  return true;
}

void Animation::stop() {
  for (std::size_t k = playing_.size(); k-- > 0;) reset(states_[static_cast<std::size_t>(playing_[k])], false);
  fadeTarget_ = -1;
}

void Animation::stop(std::string_view name) {
  const int i = find(name);
  if (i < 0) return;
  reset(states_[static_cast<std::size_t>(i)], false);
  if (fadeTarget_ == i) fadeTarget_ = -1;
}

bool Animation::isPlaying(std::string_view name) const {
  const int i = find(name);
  return i >= 0 && states_[static_cast<std::size_t>(i)].playing;
}

bool Animation::isPlaying() const {
  return !playing_.empty();
}

void Animation::setSpeed(std::string_view clip, float speed) {
  const int i = find(clip);
  // An infinite speed would make clip time infinite and every sample of it meaningless.
  if (i >= 0) states_[static_cast<std::size_t>(i)].speed = std::isfinite(speed) ? std::max(0.0f, speed) : 0.0f;
}

float Animation::speed(std::string_view clip) const {
  const int i = find(clip);
  return i >= 0 ? states_[static_cast<std::size_t>(i)].speed : 1.0f;
}

float Animation::normalizedTime(std::string_view clip) const {
  const int i = find(clip);
  if (i < 0) return 0.0f;
  const State& s = states_[static_cast<std::size_t>(i)];
  return s.playing ? static_cast<float>(s.loops + s.time / s.clip->length) : 0.0f;
}

float Animation::weight(std::string_view clip) const {
  const int i = find(clip);
  if (i < 0) return 0.0f;
  const State& s = states_[static_cast<std::size_t>(i)];
  return s.playing ? s.weight : 0.0f;
}

void Animation::addEvent(std::string_view clip, float time, std::string receiver) {
  const int i = require(clip);
  if (i < 0) return;
  auto& events = states_[static_cast<std::size_t>(i)].events;
  for (const auto& e : events) {
    if (std::abs(e.time - time) < 1e-5f && e.receiver == receiver) return;
  }
  auto at =
      std::upper_bound(events.begin(), events.end(), time, [](float t, const AnimationEvent& e) { return t < e.time; });
  events.insert(at, AnimationEvent{time, std::move(receiver)});
}

void Animation::bind() {
  if (bound_) return;
  flushPose();
  bound_ = true;
  // Every bone any clip moves; bones bound before keep their rest pose.
  std::vector<Bone> bones;
  auto add = [&](const std::string& name) {
    for (const Bone& b : bones) {
      if (b.name == name) return;
    }
    for (const Bone& b : bones_) {
      if (b.name == name) {
        bones.push_back(b);
        return;
      }
    }
    Bone b;
    b.name = name;
    b.object = gameObject().findChild(name);
    if (b.object) {
      b.restPosition = b.object->transform().localPosition();
      b.restRotation = b.object->transform().localRotation();
    }
    bones.push_back(b);
  };
  for (const State& s : states_) {
    for (const BoneTrack& t : s.clip->tracks) add(t.bone);
  }
  bones_ = std::move(bones);
  markKept();
  for (State& s : states_) {
    s.trackOfBone.assign(bones_.size(), -1);
    for (std::size_t t = 0; t < s.clip->tracks.size(); ++t) {
      for (std::size_t b = 0; b < bones_.size(); ++b) {
        if (bones_[b].name == s.clip->tracks[t].bone) s.trackOfBone[b] = static_cast<int>(t);
      }
    }
  }
  baseValid_ = false;
}

void Animation::captureBase() {
  flushPose();
  for (Bone& b : bones_) {
    if (!b.object) continue;
    b.basePosition = b.object->transform().localPosition();
    b.baseRotation = b.object->transform().localRotation();
  }
  baseValid_ = true;
}

void Animation::forgetBone(const GameObject& bone) {
  for (Bone& b : bones_) {
    if (b.object == &bone) b.object = nullptr;
  }
  if (std::find(kept_.begin(), kept_.end(), &bone) == kept_.end()) return;
  flushPose();
  std::erase(kept_, &bone);
  markKept();
}

void Animation::keepPosed(const GameObject& bone) {
  flushPose();
  if (std::find(kept_.begin(), kept_.end(), &bone) == kept_.end()) kept_.push_back(&bone);
  markKept();
}

void Animation::markKept() {
  // A kept bone's placement comes from every bone above it, up to the figure.
  for (Bone& b : bones_) b.kept = false;
  for (const GameObject* k : kept_) {
    for (const GameObject* o = k; o && o != &gameObject(); o = o->parent()) {
      for (Bone& b : bones_) {
        if (b.object == o) b.kept = true;
      }
    }
  }
  keptBones_.clear();
  for (std::size_t b = 0; b < bones_.size(); ++b) {
    if (bones_[b].kept) keptBones_.push_back(b);
  }
}

void Animation::collectEvents(State& s, double t0, double t1, std::vector<Pending>& out) const {
  if (s.events.empty()) return;
  const double length = s.clip->length;
  const bool fresh = s.fresh;
  const double speed = std::max(s.speed, 1e-6f);
  auto passed = [&](double at) { return (at > t0 || (fresh && at >= t0)) && at <= t1; };
  if (s.clip->wrap != WrapMode::Loop) {
    for (const auto& e : s.events) {
      const double at = std::min<double>(e.time, length);
      if (passed(at)) out.push_back({(at - t0) / speed, &e.receiver});
    }
    return;
  }
  // t0 lies within one play; count the passes with an integer so that a huge step (a huge
  // speed) still ends, calling events for at most kMaxLoopsPerStep of them.
  const double passes = std::floor(t1 / length);
  const int last = passes < kMaxLoopsPerStep ? static_cast<int>(passes) : kMaxLoopsPerStep;
  for (int k = 0; k <= last; ++k) {
    for (const auto& e : s.events) {
      const double at = k * length + std::min<double>(e.time, length);
      if (passed(at)) out.push_back({(at - t0) / speed, &e.receiver});
    }
  }
}

void Animation::step(float dt, bool allBones) {
  bind();
  pending_.clear();
  for (const int index : playing_) {
    State& s = states_[static_cast<std::size_t>(index)];
    bool fadedOut = false;
    if (s.fadeRate != 0.0f) {
      s.weight += s.fadeRate * dt;
      if (s.fadeRate > 0.0f && s.weight >= 1.0f) {
        s.weight = 1.0f;
        s.fadeRate = 0.0f;
      } else if (s.fadeRate < 0.0f && s.weight <= 0.0f) {
        // Gone after this step, but the events its last fading step passed still fire.
        s.weight = 0.0f;
        fadedOut = true;
      }
    }
    const double length = s.clip->length;
    const double t0 = s.time;
    double t1 = t0 + static_cast<double>(dt) * s.speed;
    if (s.clip->wrap != WrapMode::Loop && t1 >= length) {
      t1 = length;
      s.finishing = s.clip->wrap == WrapMode::Once;
    }
    collectEvents(s, t0, t1, pending_);
    if (s.clip->wrap == WrapMode::Loop && t1 >= length) {
      const double passes = std::floor(t1 / length);
      s.loops += passes;
      s.time = std::max(0.0, t1 - passes * length);
      if (s.time >= length) s.time = 0.0;
    } else {
      s.time = t1;
    }
    s.fresh = false;
    if (fadedOut) s.finishing = true;
  }
  float baseWeight = 0.0f;
  float norm = 1.0f;
  if (allBones) {
    flushPose();
    if (blend(activeScratch_, baseWeight, norm)) applyPose(activeScratch_, baseWeight, norm, true);
  } else if (!kept_.empty() && blend(activeScratch_, baseWeight, norm)) {
    // Nobody may read these bones before the next step: the pose waits until asked for.
    std::swap(activeScratch_, pendingClips_);
    pendingBase_ = baseWeight;
    pendingNorm_ = norm;
    posePending_ = true;
  }
  for (std::size_t k = playing_.size(); k-- > 0;) {
    State& s = states_[static_cast<std::size_t>(playing_[k])];
    if (s.finishing) reset(s, false);
  }
  if (fadeTarget_ >= 0 && !states_[static_cast<std::size_t>(fadeTarget_)].playing) fadeTarget_ = -1;
  if (pending_.empty()) return;
  // Order by how far into this step playback passed each event; receivers may play other
  // clips, so the names are copied out before any is called.
  std::stable_sort(pending_.begin(), pending_.end(),
                   [](const Pending& a, const Pending& b) { return a.time < b.time; });
  std::vector<std::string> names;
  names.reserve(pending_.size());
  for (const Pending& p : pending_) names.push_back(*p.receiver);
  // By index, re-reading the size: a receiver may add components to the figure.
  const auto& components = gameObject().components();
  for (const std::string& name : names) {
    for (std::size_t i = 0; i < components.size(); ++i) {
      Component* c = components[i].get();
      if (c->hasReceiver(name)) c->invoke(name);
    }
  }
}

bool Animation::blend(std::vector<ActiveClip>& out, float& baseWeight, float& norm) {
  float total = 0.0f;
  // The clips that weigh in, each with where it stands in its play; rarely more than two.
  out.clear();
  for (const int index : playing_) {
    const State& s = states_[static_cast<std::size_t>(index)];
    total += s.weight;
    if (s.weight <= 0.0f) continue;
    double ct = s.time;
    if (s.clip->wrap == WrapMode::Loop) ct = std::fmod(ct, static_cast<double>(s.clip->length));
    out.push_back({s.clip.get(), &s.trackOfBone, static_cast<float>(ct), s.weight});
  }
  if (total <= 0.0f) return false;
  baseWeight = total < 1.0f ? 1.0f - total : 0.0f;
  if (baseWeight > 0.0f && !baseValid_) captureBase();
  norm = 1.0f / (total + baseWeight);
  return true;
}

void Animation::applyPose(const std::vector<ActiveClip>& clips, float baseWeight, float norm, bool allBones) {
  const std::size_t count = allBones ? bones_.size() : keptBones_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t b = allBones ? i : keptBones_[i];
    Bone& bone = bones_[b];
    if (!bone.object) continue;
    quat qsum(0.0f, 0.0f, 0.0f, 0.0f);
    vec3 psum(0.0f);
    auto accumulate = [&](const quat& q, const vec3& p, float w) {
      // Keep every rotation on the rest pose's side of the sphere so the sum does not cancel.
      qsum += (glm::dot(q, bone.restRotation) < 0.0f ? -q : q) * w;
      psum += p * w;
    };
    for (const ActiveClip& a : clips) {
      const int t = (*a.trackOfBone)[b];
      if (t < 0) {
        accumulate(bone.restRotation, bone.restPosition, a.weight);
        continue;
      }
      const BoneTrack& track = a.clip->tracks[static_cast<std::size_t>(t)];
      const BoneKey k = a.clip->sample(track, a.clipTime);
      accumulate(bone.restRotation * k.rotation, track.hasPosition ? bone.restPosition + k.position : bone.restPosition,
                 a.weight);
    }
    if (baseWeight > 0.0f) accumulate(bone.baseRotation, bone.basePosition, baseWeight);
    Transform& tr = bone.object->transform();
    tr.setLocalRotation(glm::normalize(qsum));
    tr.setLocalPosition(psum * norm);
  }
}

void Animation::flushPose() {
  if (!posePending_) return;
  posePending_ = false;
  applyPose(pendingClips_, pendingBase_, pendingNorm_, false);
}

void Animation::pose() {
  flushPose();
}

// On the scene's list from the first enable; a figure that outlived a scene load joins the new
// scene's list at its next update.
void Animation::update() {
  if (!listed_) scene().system<AnimationSystem>().add(this);
}

void Animation::onEnable() {
  scene().system<AnimationSystem>().add(this);
}

// A disabled figure stays known to the system, which skips it, so that it still hears of
// bones destroyed while it is off.
void Animation::onDisable() {}

Animation::~Animation() {
  // Freed without onDestroy (the scene itself going): off the list of a system still there.
  if (!listed_) return;
  if (auto* s = scene().findSystem<AnimationSystem>()) s->remove(this);
}

void Animation::onDestroy() {
  if (auto* s = scene().findSystem<AnimationSystem>()) s->remove(this);
}

void Animation::keep(Kept& k) const {
  k.clips.resize(states_.size());
  for (std::size_t i = 0; i < states_.size(); ++i) {
    const State& s = states_[i];
    k.clips[i] = {s.speed, s.time, s.loops, s.weight, s.fadeRate, s.playing, s.fresh, s.finishing};
  }
  k.playing = playing_;
  k.basePositions.resize(bones_.size());
  k.baseRotations.resize(bones_.size());
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    k.basePositions[i] = bones_[i].basePosition;
    k.baseRotations[i] = bones_[i].baseRotation;
  }
  k.baseValid = baseValid_;
  k.fadeTarget = fadeTarget_;
  k.pendingClips.resize(pendingClips_.size());
  for (std::size_t i = 0; i < pendingClips_.size(); ++i) {
    const ActiveClip& a = pendingClips_[i];
    k.pendingClips[i] = {a.clip, a.trackOfBone, a.clipTime, a.weight};
  }
  k.pendingBase = pendingBase_;
  k.pendingNorm = pendingNorm_;
  k.posePending = posePending_;
}

void Animation::putBack(const Kept& k) {
  // Clips and bones are the figure's for the whole scene; a clip added since keeps its state.
  for (std::size_t i = 0; i < states_.size() && i < k.clips.size(); ++i) {
    State& s = states_[i];
    const Kept::Clip& c = k.clips[i];
    s.speed = c.speed;
    s.time = c.time;
    s.loops = c.loops;
    s.weight = c.weight;
    s.fadeRate = c.fadeRate;
    s.playing = c.playing;
    s.fresh = c.fresh;
    s.finishing = c.finishing;
  }
  playing_ = k.playing;
  for (std::size_t i = 0; i < bones_.size() && i < k.basePositions.size(); ++i) {
    bones_[i].basePosition = k.basePositions[i];
    bones_[i].baseRotation = k.baseRotations[i];
  }
  baseValid_ = k.baseValid;
  fadeTarget_ = k.fadeTarget;
  pendingClips_.resize(k.pendingClips.size());
  for (std::size_t i = 0; i < k.pendingClips.size(); ++i) {
    const Kept::Active& a = k.pendingClips[i];
    pendingClips_[i] = {a.clip, a.trackOfBone, a.clipTime, a.weight};
  }
  pendingBase_ = k.pendingBase;
  pendingNorm_ = k.pendingNorm;
  posePending_ = k.posePending;
}

}  // namespace pa
