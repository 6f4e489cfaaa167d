// The user's folders follow the XDG rule in both places that use them (the settings store and
// the bindings file): an absolute XDG value wins, a relative one is ignored, and with no usable
// HOME either nothing is written, least of all into the working directory.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "TempDir.h"
#include "platform/core/UserDirs.h"
#include "platform/input/Bindings.h"
#include "platform/persist/SettingsStore.h"
#include "scenes/KeyScheme.h"

namespace pa {
namespace {

// Sets (or, with nullopt, unsets) one variable for the test and puts it back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(UserDirsTest, TheXdgRuleInTheStoreAndTheBindingsAlike) {
  using V = std::optional<std::string>;
  struct Case {
    const char* what;
    V xdg, home;
    V config, data;  // nullopt: no folder
  };
  const Case cases[] = {
      {"an absolute XDG value wins", "/x/dir", "/home/p", "/x/dir", "/x/dir"},
      {"a relative XDG value is ignored", "rel/dir", "/home/p", "/home/p/.config", "/home/p/.local/share"},
      {"an empty XDG value is ignored", "", "/home/p", "/home/p/.config", "/home/p/.local/share"},
      {"unset XDG: under HOME", std::nullopt, "/home/p", "/home/p/.config", "/home/p/.local/share"},
      {"no HOME, absolute XDG", "/x/dir", std::nullopt, "/x/dir", "/x/dir"},
      {"no HOME, relative XDG: nothing", "rel", std::nullopt, std::nullopt, std::nullopt},
      {"a relative HOME: nothing", std::nullopt, "home/p", std::nullopt, std::nullopt},
      {"an empty HOME: nothing", std::nullopt, "", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedEnv config("XDG_CONFIG_HOME", c.xdg), data("XDG_DATA_HOME", c.xdg), home("HOME", c.home);
    EXPECT_EQ(userConfigHome(), c.config.value_or(""));
    EXPECT_EQ(userDataHome(), c.data.value_or(""));
    EXPECT_EQ(bindingsFilePath(), c.config ? *c.config + "/pitch-arcade/bindings.txt" : "");
    EXPECT_EQ(SettingsStore::defaultDirectory(), c.data ? *c.data + "/pitch-arcade" : "");
  }
}

TEST(UserDirsTest, NoUserFolderWritesNothingInTheWorkingDirectory) {
  test::TempDir cwd;
  const auto back = std::filesystem::current_path();
  std::filesystem::current_path(cwd.path);
  ScopedEnv config("XDG_CONFIG_HOME", "relative"), data("XDG_DATA_HOME", "relative"), home("HOME", std::nullopt);

  std::string said;
  auto store =
      SettingsStore::openDirectory(SettingsStore::defaultDirectory(), [&](const std::string& m) { said += m; });
  store->setInt("fame", 30);
  EXPECT_EQ(store->getInt("fame"), 30);  // kept for this run
  EXPECT_FALSE(store->persistent());
  EXPECT_NE(said.find("neither HOME nor XDG_DATA_HOME is an absolute path"), std::string::npos) << said;

  std::string error;
  EXPECT_FALSE(saveBindingsFile(bindingsFilePath(), gameKeyScheme(), error));
  EXPECT_NE(error.find("neither HOME nor XDG_CONFIG_HOME is an absolute path"), std::string::npos) << error;

  store.reset();
  std::filesystem::current_path(back);
  EXPECT_TRUE(std::filesystem::is_empty(cwd.path)) << "something was written into the working directory";
}

// The game itself, started with no usable folder: it says so in one line, plays, and leaves
// the working directory (and the file system's root, where "/replays" would go) as they were.
TEST(UserDirsTest, TheGameWithNoUserFolderSaysSoAndWritesNoFile) {
  test::TempDir cwd;
  const bool rootHadReplays = std::filesystem::exists("/replays");
  const std::string cmd = "cd " + cwd.path.string() + " && env -u HOME XDG_DATA_HOME=data XDG_CONFIG_HOME=config " +
                          PA_BINARY + " --headless --scene 2 --seconds 2 --events 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  char buf[512];
  while (p && fgets(buf, sizeof buf, p)) out += buf;
  const int status = p ? pclose(p) : -1;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
  EXPECT_NE(out.find("settings: no folder to keep them in (neither HOME nor XDG_DATA_HOME is an absolute path)"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(R"("event":"ball")"), std::string::npos) << "the match did not play";
  EXPECT_TRUE(std::filesystem::is_empty(cwd.path)) << "something was written into the working directory";
  EXPECT_EQ(std::filesystem::exists("/replays"), rootHadReplays) << "a replay went to /replays";
}

}  // namespace
}  // namespace pa
