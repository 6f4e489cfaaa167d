#pragma once
// Pieces the match scene's builders share: sounds by name, particle effects, trigger boxes and
// canvas widgets.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Scene.h"
#include "platform/render/Texture.h"
#include "platform/ui/RectTransform.h"

namespace pa {

class AudioClip;
class Text;

std::shared_ptr<AudioClip> matchSound(Scene& scene, const char* name);
// A text the player reads, in the player's language (texts/Texts.h).
std::string say(Scene& scene, std::string_view key);
// A particle effect under `parent`, from colour `from` to `to`.
GameObject& particleEffect(Scene& scene, const char* name, GameObject& parent, const vec4& from, const vec4& to,
                           float rate, float speed);
// A trigger box that nothing collides with.
GameObject& triggerVolume(Scene& scene, const char* name, const vec3& at, const vec3& size);
RectTransform& widget(Scene& scene, const char* name, GameObject& canvas, Anchor anchor, const vec2& offset,
                      const vec2& size);
Text& label(Scene& scene, const char* name, GameObject& canvas, Anchor anchor, const vec2& offset, const vec2& size,
            const std::string& text, int fontSize);
// A bar for the GUI, 8 x 64 pixels, from `top` down to `bottom`.
std::shared_ptr<Texture> barTexture(const vec3& top, const vec3& bottom);

}  // namespace pa
