#pragma once
// Surface description by shader name: "Mobile/Diffuse" (lit, opaque), "Transparent/Diffuse"
// (lit, blended) and "Unlit" (flat colour "_UnlitColor" or "_Color"). Plain data; the
// renderer reads it every frame.
#include <map>
#include <memory>
#include <string>

#include "platform/render/Texture.h"

namespace pa {

class Material {
 public:
  explicit Material(std::string shaderName = "Mobile/Diffuse") : shader(std::move(shaderName)) {}

  std::string shader;
  std::shared_ptr<Texture> mainTexture;
  vec2 mainTextureOffset{0.0f};
  vec2 mainTextureScale{1.0f};  // repeat

  vec4 getColor(const std::string& property = "_Color") const {
    auto it = colors_.find(property);
    return it == colors_.end() ? vec4(1.0f) : it->second;
  }
  void setColor(const std::string& property, const vec4& c) { colors_[property] = c; }
  void setColor(const vec4& c) { colors_["_Color"] = c; }
  bool hasColor(const std::string& property) const { return colors_.count(property) != 0; }
  bool transparent() const { return shader.rfind("Transparent/", 0) == 0; }

  // Texture properties by name, as scenes and the video player address them; only "_MainTex"
  // is drawn, other names are ignored.
  void setTexture(const std::string& property, std::shared_ptr<Texture> t) {
    if (property == "_MainTex") mainTexture = std::move(t);
  }
  std::shared_ptr<Texture> getTexture(const std::string& property = "_MainTex") const {
    return property == "_MainTex" ? mainTexture : nullptr;
  }
  void setTextureOffset(const std::string& property, const vec2& offset) {
    if (property == "_MainTex") mainTextureOffset = offset;
  }
  void setTextureScale(const std::string& property, const vec2& scale) {
    if (property == "_MainTex") mainTextureScale = scale;
  }

 private:
  std::map<std::string, vec4> colors_;
};

}  // namespace pa
