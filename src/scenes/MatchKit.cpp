/*
 * Small helpers that each make one scene object or resource and hand it back, so callers can go on
 * to set what is left. Scene objects come back by reference, sounds and textures as shared
 * pointers. A label is built on top of a widget, which gives it its place on the canvas.
 */
#include "scenes/MatchKit.h"

#include "texts/Texts.h"

#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Text.h"

namespace pa {

std::string say(Scene& scene, std::string_view key) {
  return text(scene.engine(), key);
}

std::shared_ptr<AudioClip> matchSound(Scene& scene, const char* name) {
  // The folder is put in front here, so callers pass the bare name: "kick" asks for "Sounds/kick".
  return resources(scene).audioClip(std::string("Sounds/") + name);
}

GameObject& particleEffect(Scene& scene, const char* name, GameObject& parent, const vec4& from, const vec4& to,
                           float rate, float speed) {
  GameObject& o = scene.createObject(name, &parent);
  auto& ps = o.addComponent<ParticleSystem>();
  ps.emissionRate = rate;
  ps.startSpeed = speed;
  // Lifetime, sizes and spread are the same for every effect; only colours, rate and speed vary.
  ps.lifetime = 0.5f;
  ps.startSize = 0.35f;
  ps.endSize = 0.1f;
  ps.startColor = from;
  ps.endColor = to;
  ps.spreadAngle = 60.0f;
  return o;
}

std::shared_ptr<Texture> barTexture(const vec3& top, const vec3& bottom) {
  auto t = std::make_shared<Texture>();
  t->path = "bar";
  t->width = 8;
  t->height = 64;
  t->rgba.resize(8 * 64 * 4);
  for (int y = 0; y < 64; ++y) {
    // Dividing by 63, not 64, makes the last row exactly `bottom`, as row 0 is exactly `top`.
    const vec3 c = glm::mix(top, bottom, y / 63.0f);
    for (int x = 0; x < 8; ++x) {
      // Four bytes a pixel, row by row: the last one (x 7, y 63) starts at 2044 of 2048.
      std::uint8_t* px = &t->rgba[static_cast<std::size_t>((y * 8 + x) * 4)];
      // Colours must lie within 0..1, as nothing clamps them; the fraction is dropped, so 0.5
      // becomes 127.
      px[0] = static_cast<std::uint8_t>(c.x * 255.0f);
      px[1] = static_cast<std::uint8_t>(c.y * 255.0f);
      px[2] = static_cast<std::uint8_t>(c.z * 255.0f);
      px[3] = 255;
    }
  }
  return t;
}

GameObject& triggerVolume(Scene& scene, const char* name, const vec3& at, const vec3& size) {
  GameObject& v = scene.createObject(name);
  v.transform().setPosition(at);
  v.addComponent<BoxCollider>(size).setTrigger(true);
  return v;
}

RectTransform& widget(Scene& scene, const char* name, GameObject& canvas, Anchor anchor, const vec2& offset,
                      const vec2& size) {
  GameObject& w = scene.createObject(name, &canvas);
  auto& rt = w.addComponent<RectTransform>();
  rt.place(anchor, offset, size);
  return rt;
}

Text& label(Scene& scene, const char* name, GameObject& canvas, Anchor anchor, const vec2& offset, const vec2& size,
            const std::string& text, int fontSize) {
  GameObject& o = widget(scene, name, canvas, anchor, offset, size).gameObject();
  auto& t = o.addComponent<Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.alignment = TextAnchor::MiddleCenter;
  return t;
}

}  // namespace pa
