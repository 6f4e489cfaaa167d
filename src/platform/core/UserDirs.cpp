/*
 * Works out the user's configuration and data folders from the environment: both public lookups go
 * through userFolder, which tries the XDG variable before HOME.
 */
#include "platform/core/UserDirs.h"

#include <cstdlib>

namespace pa {

namespace {

std::string absoluteVariable(const char* name) {
  const char* v = std::getenv(name);
  // getenv gives null for an unset variable; unset, empty and relative values all come back as the
  // empty string.
  return v && v[0] == '/' ? std::string(v) : std::string();
}

std::string userFolder(const char* variable, const char* underHome) {
  if (std::string xdg = absoluteVariable(variable); !xdg.empty()) return xdg;
  if (const std::string home = absoluteVariable("HOME"); !home.empty()) return home + underHome;
  return {};
}

}  // namespace

std::string userConfigHome() {
  return userFolder("XDG_CONFIG_HOME", "/.config");
}
std::string userDataHome() {
  return userFolder("XDG_DATA_HOME", "/.local/share");
}

std::string noUserFolderReason(const std::string& xdgVariable) {
  return "neither HOME nor " + xdgVariable + " is an absolute path";
}

}  // namespace pa
