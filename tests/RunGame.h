#pragma once
// Runs the real executable (PA_BINARY, after `prefix`: an environment or a wrapper) with
// `args`; stderr is folded into the output.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace pa::test {

struct GameRun {
  int code;
  std::string out;
};

inline GameRun runGame(const std::string& args, const std::string& prefix = {}) {
  const std::string cmd = prefix + std::string(PA_BINARY) + " " + args + " 2>&1";
  GameRun r{0, {}};
  FILE* p = popen(cmd.c_str(), "r");
  char buf[512];
  while (p && fgets(buf, sizeof buf, p)) r.out += buf;
  const int status = p ? pclose(p) : -1;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace pa::test
