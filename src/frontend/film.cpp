/*
 * Builds a video player and its sound source on the object at awake, then asks it to play on each
 * update while `filmik` is active in the hierarchy.
 */
#include "frontend/film.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/video/VideoPlayer.h"

namespace pa {

void film::awake() {
  GameObject& self = gameObject();
  player_ = &self.addComponent<VideoPlayer>();
  AudioSource& sound = self.addComponent<AudioSource>();
  player_->playOnAwake = false;
  // The clip is handed over once, so `videoClip` has to be set before awake runs.
  player_->clip = videoClip;
  player_->targetMaterialProperty = "_MainTex";
  if (auto* r = getComponent<MeshRenderer>()) player_->targetMaterial = r->material;
  player_->audioTarget = &sound;
}

void film::update() {
  if (player_ && filmik && filmik->activeInHierarchy()) player_->play();
}

}  // namespace pa
