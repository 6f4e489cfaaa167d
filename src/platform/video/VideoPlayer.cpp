#include "platform/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"

namespace pa {

void VideoPlayer::start() {
  if (playOnAwake) play();
}

void VideoPlayer::play() {
  if (playing_) return;
  if (!ensureOpen()) return;
  playing_ = true;
}

void VideoPlayer::pause() {
  playing_ = false;
}

void VideoPlayer::stop() {
  playing_ = false;
  time_ = 0.0;
  pendingAt_ = -1.0;
  framesShown_ = 0;
  std::string error;
  if (decoder_.isOpen() && !decoder_.rewind(error)) debugLog(error);
}

bool VideoPlayer::ensureOpen() {
  if (!clip || failed_) return false;
  if (decoder_.isOpen() && openedPath_ == clip->path) return true;
  std::string error;
  if (!decoder_.open(clip->path, error)) {
    // Said once: a missing clip leaves the surface as it is.
    failed_ = true;
    debugLog(error);
    return false;
  }
  openedPath_ = clip->path;
  texture_ = std::make_shared<Texture>();
  texture_->path = clip->path;
  texture_->mipmaps = false;  // a new picture 30 times a second, filling the view
  texture_->width = decoder_.width();
  texture_->height = decoder_.height();
  texture_->rgba.assign(static_cast<std::size_t>(texture_->width) * static_cast<std::size_t>(texture_->height) * 4, 0);
  time_ = 0.0;
  pendingAt_ = -1.0;
  attach();
  return true;
}

void VideoPlayer::attach() {
  std::shared_ptr<Material> m = targetMaterial;
  if (!m) {
    if (auto* r = getComponent<MeshRenderer>()) m = r->material;
  }
  if (m) m->setTexture(targetMaterialProperty, texture_);
}

// Shows the last picture due by `upTo`; false when the stream has ended.
bool VideoPlayer::show(double upTo) {
  for (;;) {
    if (pendingAt_ < 0.0) {
      std::string error;
      double at = 0.0;
      if (!decoder_.next(pending_, at, error)) {
        if (!error.empty()) debugLog(error);
        return false;
      }
      pendingAt_ = at;
    }
    if (pendingAt_ > upTo) return true;
    texture_->rgba.swap(pending_);
    ++texture_->version;
    ++framesShown_;
    lastShownAt_ = pendingAt_;
    pendingAt_ = -1.0;
  }
}

void VideoPlayer::update() {
  if (!playing_) return;
  time_ += Component::time().deltaTime();
  if (show(time_)) return;
  // The stream is dry, but the last picture stands for its own time before the clip ends.
  const double length = std::max(decoder_.duration(), lastShownAt_ + decoder_.frameDuration());
  if (time_ < length) return;
  if (!isLooping) {
    playing_ = false;
    return;
  }
  // From the first picture again, the time carried over past the clip's length.
  std::string error;
  if (!decoder_.rewind(error)) {
    debugLog(error);
    playing_ = false;
    return;
  }
  ++loops_;
  time_ = length > 0.0 ? std::fmod(time_ - length, length) : 0.0;
  pendingAt_ = -1.0;
  show(time_);
}

}  // namespace pa
