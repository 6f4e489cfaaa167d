#pragma once
// A video file as the game names it: the path the player opens. Decoding happens in the
// player, frame by frame, as it plays.
#include <memory>
#include <string>

namespace pa {

struct VideoClip {
  std::string path;  // a file the FFmpeg demuxers read (.mp4 here)
};

}  // namespace pa
