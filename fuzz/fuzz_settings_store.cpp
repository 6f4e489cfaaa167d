// The settings store opening any bytes as its file: it either reads it (skipping odd rows) or
// moves it aside, and afterwards takes and keeps a value.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/persist/SettingsStore.h"

namespace {
std::string folder() {
  static const std::string dir = [] {
    const char* shm = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    return std::string(shm) + "/pa-fuzz-store-" + std::to_string(::getpid());
  }();
  return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string dir = folder();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    std::ofstream f(dir + "/" + pa::SettingsStore::kFileName, std::ios::binary);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  auto s = pa::SettingsStore::openDirectory(dir, [](const std::string&) {});
  for (const auto& [key, value] : s->values()) (void)s->hasKey(key);
  s->setInt("fame", 30);
  if (s->getInt("fame") != 30) std::abort();
  if (s->addInt("fame", 2147483647) != 2147483647) std::abort();
  return 0;
}
