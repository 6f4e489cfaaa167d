#pragma once
// Plays a video clip into a texture on the game clock: each frame shows the picture whose
// time has come, and a looping clip starts again from its first picture at its end. The
// texture goes into a material's texture property ("_MainTex" of the object's own mesh
// renderer unless another material is named). The clip's sound is not played.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/video/VideoClip.h"
#include "platform/video/VideoDecoder.h"

namespace pa {

class AudioSource;

class VideoPlayer : public Component {
 public:
  std::shared_ptr<VideoClip> clip;
  bool playOnAwake = true;
  bool isLooping = true;
  std::string targetMaterialProperty = "_MainTex";
  std::shared_ptr<Material> targetMaterial;  // empty: the material of this object's MeshRenderer
  AudioSource* audioTarget = nullptr;        // kept for the scene's wiring; nothing is sent to it

  void play();  // does nothing while playing
  void pause();
  void stop();  // back to the start
  bool isPlaying() const { return playing_; }
  // Seconds into the clip, and how many pictures have been shown since the last (re)start.
  double time() const { return time_; }
  std::int64_t framesShown() const { return framesShown_; }
  std::int64_t loopsCompleted() const { return loops_; }
  const std::shared_ptr<Texture>& texture() const { return texture_; }

  void start() override;
  void update() override;

 private:
  bool ensureOpen();
  void attach();
  bool show(double upTo);

  VideoDecoder decoder_;
  std::shared_ptr<Texture> texture_;
  std::vector<std::uint8_t> pending_;  // decoded, waiting for its time
  double pendingAt_ = -1.0;
  double lastShownAt_ = 0.0;
  double time_ = 0.0;
  std::int64_t framesShown_ = 0;
  std::int64_t loops_ = 0;
  bool playing_ = false;
  bool failed_ = false;
  std::string openedPath_;
};

}  // namespace pa
