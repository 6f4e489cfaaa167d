#pragma once
// Loading by path without extension ("Teams/Italy", "Textures/player_Spain_texture",
// "Sounds/kick", "animations/player", "rigs/figure") from the asset folders, cached per scene
// and released with it (the system is dropped when the scene unloads; what a survivor still
// holds stays alive through its shared pointer). Object factories such as "slizg" are
// registered by the game in engine.prefabs(). A missing resource gives nullptr and one line in
// the debug log naming its path.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Rig.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Scene.h"
#include "platform/render/Texture.h"

namespace pa {

class Engine;

// The built-in asset folder: the installed one beside the executable (<prefix>/share/
// pitch-arcade/assets for <prefix>/bin/pitcharcade) when it exists, else the source tree's.
std::string assetDirectory();

// Engine service: folders searched before the built-in asset folder, in order.
struct ResourceFolders {
  std::vector<std::string> folders;
};
void addResourceFolder(Engine& engine, std::string folder);

class Resources : public SceneSystem {
 public:
  explicit Resources(Scene& scene);

  // Text files: .xml, .txt, .json; a byte order mark is dropped; a file past 16 MiB is missing.
  std::shared_ptr<const std::string> text(std::string_view path);
  // Pictures: .png, .jpg.
  std::shared_ptr<Texture> texture(std::string_view path);
  // The whole picture, named after the last part of the path ("Shields/Italy" -> "Italy").
  std::shared_ptr<Sprite> sprite(std::string_view path);
  // Sounds: .wav, .ogg; handed to the audio backend to decode ahead of the first play.
  std::shared_ptr<AudioClip> audioClip(std::string_view path);
  std::shared_ptr<const ClipLibrary> clips(std::string_view path);
  std::shared_ptr<const RigDefinition> rig(std::string_view path);
  // An object from a factory registered in engine.prefabs(); nullptr (logged once) if none.
  GameObject* instantiate(std::string_view name, const vec3& position, const quat& rotation = quat(1, 0, 0, 0),
                          GameObject* parent = nullptr);

  // The file a path stands for with one of the extensions, or "" when there is none. Paths
  // are relative and may not climb out of the asset folders ("..", absolute paths).
  std::string locate(std::string_view path, const std::vector<std::string>& extensions) const;
  static bool acceptable(std::string_view path);

 private:
  template <class T, class Load>
  std::shared_ptr<T> cached(std::map<std::string, std::shared_ptr<T>, std::less<>>& cache, std::string_view path,
                            const std::vector<std::string>& extensions, Load&& load);
  void missing(std::string_view path, const std::string& why = {});

  Scene& scene_;
  std::map<std::string, std::shared_ptr<const std::string>, std::less<>> texts_;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
  std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> sounds_;
  std::map<std::string, std::shared_ptr<const ClipLibrary>, std::less<>> clips_;
  std::map<std::string, std::shared_ptr<const RigDefinition>, std::less<>> rigs_;
};

// The scene's resources.
Resources& resources(Scene& scene);

}  // namespace pa
