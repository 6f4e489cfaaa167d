#pragma once
// A simulated body for the colliders of its object. Dynamic bodies move under forces and write
// their placement back into the transform after every step; kinematic ones follow the transform
// that game code sets and push dynamic bodies without being pushed. Setting the transform of a
// dynamic body (or moving its parent) teleports it. The body takes the first non-trigger collider
// of its object.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace pa {

enum class ForceMode : std::int32_t {
  Force,           // mass·units/s², spread over the next step
  Impulse,         // mass·units/s, at once
  VelocityChange,  // units/s, at once, whatever the mass
  Acceleration,    // units/s², spread over the next step, whatever the mass
};

class PhysicsWorld;
struct ColliderHandle;

class Rigidbody : public Component {
 public:
  Rigidbody() = default;
  ~Rigidbody() override;
  // A snapshot's copy: the settings and what waits for the next step, not the link to the body.
  Rigidbody(const Rigidbody& o) : Component(o) { copyState(o); }
  Rigidbody& operator=(const Rigidbody& o) {
    copyState(o);
    return *this;
  }

  float mass() const { return mass_; }
  void setMass(float m);
  // Linear and angular drag per second (0 = none), as velocity ·= 1 / (1 + drag·dt).
  float drag() const { return drag_; }
  void setDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool g);
  bool isKinematic() const { return isKinematic_; }
  void setKinematic(bool k);
  // Radians per second; the angular velocity is capped to it after every change and step.
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void setMaxAngularVelocity(float w);
  // Sweeps fast motion so a small body cannot pass through thin walls. On by default.
  bool continuousCollision() const { return continuous_; }
  void setContinuousCollision(bool on);

  vec3 velocity() const;
  void setVelocity(const vec3& v);
  vec3 angularVelocity() const;  // radians per second, world axes
  void setAngularVelocity(const vec3& w);
  // World placement of the body; setting it moves the object as setting its transform does.
  vec3 position() const;
  void setPosition(const vec3& p);
  quat rotation() const;
  void setRotation(const quat& q);

  void addForce(const vec3& f, ForceMode mode = ForceMode::Force);
  void addTorque(const vec3& t, ForceMode mode = ForceMode::Force);

  void sleep();
  void wakeUp();
  bool isSleeping() const;

  // Grows on every change the physics world must rebuild the body for.
  std::uint32_t revision() const { return revision_; }

  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;
  template <class T>
  void change(T& field, T value) {
    if (field == value) return;
    field = value;
    ++revision_;
  }
  void clampAngular();
  void copyState(const Rigidbody& o) {
    mass_ = o.mass_;
    drag_ = o.drag_;
    angularDrag_ = o.angularDrag_;
    useGravity_ = o.useGravity_;
    isKinematic_ = o.isKinematic_;
    continuous_ = o.continuous_;
    maxAngularVelocity_ = o.maxAngularVelocity_;
    revision_ = o.revision_;
    velocity_ = o.velocity_;
    angularVelocity_ = o.angularVelocity_;
    sleepRequested_ = o.sleepRequested_;
    force_ = o.force_;
    torque_ = o.torque_;
    torqueImpulse_ = o.torqueImpulse_;
  }

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool continuous_ = true;
  float maxAngularVelocity_ = 7.0f;
  std::uint32_t revision_ = 0;
  // Velocities kept while no dynamic simulation carries them (not yet attached, or kinematic).
  vec3 velocity_{0.0f};
  vec3 angularVelocity_{0.0f};
  bool sleepRequested_ = false;
  // Forces and torques gathered for the next step.
  vec3 force_{0.0f};
  vec3 torque_{0.0f};
  vec3 torqueImpulse_{0.0f};          // given before the body existed
  ColliderHandle* handle_ = nullptr;  // the collider whose Bullet body this is
};

}  // namespace pa
