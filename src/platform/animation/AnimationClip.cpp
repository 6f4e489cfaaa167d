/*
 * Reads animation clips from XML and works out a bone's key at a given clip time. Both loading
 * functions end in parseDocument, which runs parseClip on each clip element and files the result
 * in the library by name. parseClip rejects bad data with a message and leaves keys and events
 * sorted by time. Sampling relies on that: it needs at least one key per track, in ascending
 * order.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/animation/internal/XmlData.h"

namespace pa {

namespace {

// Writes `out` only when three numbers were read, so a failed parse leaves it as it was; text
// after the third number is ignored.
bool parseVec3(const char* text, vec3& out) {
  std::istringstream in(text);
  vec3 v{0.0f};
  if (!(in >> v.x >> v.y >> v.z)) return false;
  out = v;
  return true;
}

// Eases in and out instead of moving evenly: u = 0.25 gives s = 0.0625 * 2.5 = 0.15625, while 0
// and 1 stay put, so motion slows to rest at each key.
BoneKey blend(const BoneKey& a, const BoneKey& b, float u) {
  const float s = u * u * (3.0f - 2.0f * u);
  BoneKey k;
  k.rotation = glm::slerp(a.rotation, b.rotation, s);
  k.position = glm::mix(a.position, b.position, s);
  return k;
}

bool parseClip(const pugi::xml_node& node, AnimationClip& clip, std::string& error) {
  clip.name = node.attribute("name").as_string();
  clip.length = node.attribute("length").as_float(0.0f);
  const std::string wrap = node.attribute("wrap").as_string("once");
  // Playback divides by the length and wraps loop time with it, so zero or a non-finite value must
  // not get through.
  if (clip.name.empty() || !std::isfinite(clip.length) || clip.length <= 0.0f) {
    error = "clip without a name or a positive finite length";
    return false;
  }
  if (wrap == "loop") {
    clip.wrap = WrapMode::Loop;
  } else if (wrap == "clamp") {
    clip.wrap = WrapMode::Clamp;
  } else if (wrap == "once") {
    clip.wrap = WrapMode::Once;
  } else {
    error = "clip " + clip.name + ": unknown wrap mode " + wrap;
    return false;
  }
  for (pugi::xml_node t : node.children("track")) {
    BoneTrack track;
    track.bone = t.attribute("bone").as_string();
    for (pugi::xml_node k : t.children("key")) {
      BoneKey key;
      key.time = k.attribute("t").as_float(0.0f);
      if (!std::isfinite(key.time)) {
        error = "clip " + clip.name + ": key time is not a number on " + track.bone;
        return false;
      }
      vec3 euler{0.0f};
      if (const char* rot = k.attribute("rot").as_string(nullptr)) {
        if (!parseVec3(rot, euler)) {
          error = "clip " + clip.name + ": bad rot on " + track.bone;
          return false;
        }
      }
      key.rotation = eulerToQuat(euler);
      if (const char* pos = k.attribute("pos").as_string(nullptr)) {
        if (!parseVec3(pos, key.position)) {
          error = "clip " + clip.name + ": bad pos on " + track.bone;
          return false;
        }
        // One key with a position marks the whole track as moving the bone, not just turning it.
        track.hasPosition = true;
      }
      track.keys.push_back(key);
    }
    if (track.bone.empty() || track.keys.empty()) {
      error = "clip " + clip.name + ": track without a bone or keys";
      return false;
    }
    // Stable, so two keys at one time keep their file order and make a jump: sampling exactly
    // there gives the later one.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const BoneKey& a, const BoneKey& b) { return a.time < b.time; });
    clip.tracks.push_back(std::move(track));
  }
  for (pugi::xml_node e : node.children("event")) {
    AnimationEvent ev;
    ev.time = e.attribute("t").as_float(0.0f);
    ev.receiver = e.attribute("receiver").as_string();
    if (ev.receiver.empty()) {
      error = "clip " + clip.name + ": event without a receiver";
      return false;
    }
    if (!std::isfinite(ev.time)) {
      error = "clip " + clip.name + ": event time is not a number";
      return false;
    }
    clip.events.push_back(std::move(ev));
  }
  std::stable_sort(clip.events.begin(), clip.events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  return true;
}

// Stops at the first bad clip, but clips read before it stay in `out`. A repeated name replaces
// the earlier clip.
bool parseDocument(const pugi::xml_document& doc, ClipLibrary& out, std::string& error) {
  pugi::xml_node root = doc.child("clips");
  if (!root) {
    error = "no <clips> element";
    return false;
  }
  for (pugi::xml_node c : root.children("clip")) {
    auto clip = std::make_shared<AnimationClip>();
    if (!parseClip(c, *clip, error)) return false;
    out[clip->name] = std::move(clip);
  }
  return true;
}

}  // namespace

const BoneTrack* AnimationClip::track(std::string_view bone) const {
  for (const auto& t : tracks) {
    if (t.bone == bone) return &t;
  }
  return nullptr;
}

BoneKey AnimationClip::sample(const BoneTrack& tr, float t) const {
  // A time that is not a number would pass every comparison below and run off the keys.
  if (std::isnan(t)) t = 0.0f;
  // Looping is the caller's job: a time past the end is held at the end here, not wrapped.
  t = std::clamp(t, 0.0f, length > 0.0f ? length : 0.0f);
  const auto& keys = tr.keys;
  const BoneKey& first = keys.front();
  const BoneKey& last = keys.back();
  const bool loop = wrap == WrapMode::Loop && keys.size() > 1;
  if (t <= first.time) {
    if (!loop || first.time <= 0.0f) return first;
    // Before the first key of a loop: coming round from the last key.
    const float span = first.time + (length - last.time);
    // With length 1 and keys from 0.2 to 0.9 the gap is 0.3, so t = 0.05 lies 0.15 past the last
    // key, half way to the first.
    return span > 0.0f ? blend(last, first, (t + length - last.time) / span) : first;
  }
  if (t >= last.time) {
    if (!loop || last.time >= length) return last;
    const float span = (length - last.time) + first.time;
    return span > 0.0f ? blend(last, first, (t - last.time) / span) : last;
  }
  // Here t lies strictly between the first and last key times, so the key found has one before it.
  auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const BoneKey& k) { return v < k.time; });
  if (it == keys.end() || it == keys.begin()) return last;
  const BoneKey& b = *it;
  const BoneKey& a = *(it - 1);
  const float span = b.time - a.time;
  return span > 0.0f ? blend(a, b, (t - a.time) / span) : b;
}

bool parseClipLibrary(std::string_view xml, ClipLibrary& out, std::string& error) {
  return xml_data::fromBuffer(
      xml, error, [&](const pugi::xml_document& doc, std::string& e) { return parseDocument(doc, out, e); });
}

// `out` is not cleared, so several files can be gathered into one library.
bool loadClipLibrary(const std::string& path, ClipLibrary& out, std::string& error) {
  return xml_data::fromFile(path, error,
                            [&](const pugi::xml_document& doc, std::string& e) { return parseDocument(doc, out, e); });
}

}  // namespace pa
