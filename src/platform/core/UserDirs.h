#pragma once
// The user's own folders by the XDG base-directory rule: $XDG_CONFIG_HOME or $XDG_DATA_HOME
// when it holds an absolute path (a relative value is ignored, as the rule says), else
// ~/.config or ~/.local/share under an absolute $HOME. Empty when neither is usable: the
// callers then keep nothing on disk rather than write into the working directory.
#include <string>

namespace pa {

std::string userConfigHome();
std::string userDataHome();

// Why a folder above is empty ("neither HOME nor XDG_DATA_HOME is an absolute path"), for the
// message that says nothing will be saved.
std::string noUserFolderReason(const std::string& xdgVariable);

}  // namespace pa
