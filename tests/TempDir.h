#pragma once
// A folder of the test's own under /tmp, removed with everything in it when the test ends
// (its permissions restored first, for tests that take them away).
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace pa::test {

struct TempDir {
  std::filesystem::path path;
  explicit TempDir(const std::string& prefix = "pa-test") {
    std::string tmpl = "/tmp/" + prefix + "-XXXXXX";
    path = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
};

}  // namespace pa::test
