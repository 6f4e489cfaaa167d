#pragma once
// A folder of the benchmark's own under /tmp, removed with what it holds at the end.
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace pa::bench {

struct TempFolder {
  std::string path;
  TempFolder() {
    std::string tmpl = "/tmp/pa-bench-XXXXXX";
    path = mkdtemp(tmpl.data()) ? tmpl : std::string();
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
};

}  // namespace pa::bench
