/*
 * Builds small physics scenes and records the contact reports a component in them receives. Each
 * builder creates and places a named object before adding its collider, then returns a reference
 * for further setup. ContactLog appends one entry per callback to a single list, in order of
 * arrival, which its query methods read without clearing.
 */
#pragma once
// Tiny scenes for the physics tests: one tick of 0.02 s is exactly one physics step.
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace pa::test {

constexpr float kStep = 0.02f;

// Writes every contact and trigger report it gets.
class ContactLog : public Component {
 public:
  struct Entry {
    std::string kind;  // "enter", "stay", "exit", "trigger-enter", "trigger-exit"
    std::string other;
    // Taken from the first contact alone; stays zero for trigger entries and for reports that
    // carry no contacts.
    vec3 normal{0.0f};
    float relativeSpeed = 0.0f;
    std::size_t contacts = 0;
  };
  void onCollisionEnter(const Collision& c) override { add("enter", c); }
  void onCollisionStay(const Collision& c) override { add("stay", c); }
  void onCollisionExit(const Collision& c) override { add("exit", c); }
  void onTriggerEnter(Collider& other) override { entries.push_back({"trigger-enter", other.gameObject().name()}); }
  void onTriggerExit(Collider& other) override { entries.push_back({"trigger-exit", other.gameObject().name()}); }

  // Matches the whole string, so counting "enter" leaves out "trigger-enter".
  int count(const std::string& kind) const {
    int n = 0;
    for (const auto& e : entries) n += e.kind == kind;
    return n;
  }
  std::vector<std::string> kinds() const {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.kind);
    return out;
  }
  std::vector<Entry> entries;

 private:
  // Copies the name and numbers out, so an entry stays readable after the report itself is gone.
  void add(const char* kind, const Collision& c) {
    entries.push_back({kind, c.gameObject->name(), c.contacts.empty() ? vec3(0.0f) : c.contacts.front().normal,
                       c.relativeSpeed, c.contacts.size()});
  }
};

inline GameObject& object(Scene& s, const std::string& name, const vec3& pos) {
  GameObject& o = s.createObject(name);
  o.transform().setPosition(pos);
  return o;
}

// Returns the body, not the object as the other builders do.
inline Rigidbody& ball(Scene& s, const std::string& name, const vec3& pos, float radius = 0.11f) {
  GameObject& o = object(s, name, pos);
  o.addComponent<SphereCollider>(radius);
  return o.addComponent<Rigidbody>();
}

inline GameObject& ground(Scene& s) {
  GameObject& o = object(s, "ground", vec3(0.0f));
  o.addComponent<PlaneCollider>();
  return o;
}

// Adds no rigidbody; the size goes to the collider and leaves the transform's scale alone.
inline GameObject& box(Scene& s, const std::string& name, const vec3& pos, const vec3& size, bool trigger = false) {
  GameObject& o = object(s, name, pos);
  o.addComponent<BoxCollider>(size).setTrigger(trigger);
  return o;
}

}  // namespace pa::test
