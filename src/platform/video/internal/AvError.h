#pragma once
// FFmpeg's words for one of its error codes, for the video reader's and writer's messages.
// Include after the FFmpeg headers.
#include <string>

namespace pa {

inline std::string avError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

}  // namespace pa
