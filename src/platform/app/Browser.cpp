/*
 * Checks a web address character by character and piece by piece, then starts xdg-open on it as a
 * separate process. openURL is the engine's route: it checks the address, emits the event, and
 * looks among the engine's services for the launcher that enableBrowser put there. Without that
 * launcher it stops after the event and still returns true. With one it goes on to openWebAddress,
 * which checks again, because it can also be called directly, and then calls the launcher, by
 * default spawnDetached.
 */
#include "platform/app/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/core/Engine.h"

extern char** environ;

namespace pa {

namespace {

// Only `s` is lowered, so `prefix` must already be in lower case. The cast matters because
// std::tolower is undefined for a negative char.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}

bool hostChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
}

}  // namespace

// Works from left to right: scheme, forbidden characters, then the authority (host and port).
// `error` is written only on refusal, and `rest` is the index just past the scheme's slashes.
bool checkWebAddress(std::string_view url, std::string& error) {
  std::size_t rest = 0;
  if (startsWithNoCase(url, "https://")) {
    rest = 8;
  } else if (startsWithNoCase(url, "http://")) {
    rest = 7;
  } else {
    error = "only http and https addresses are opened";
    return false;
  }
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    // Spaces, control characters and characters that URLs must escape are refused outright,
    // so what reaches the browser is exactly one plain address.
    if (u <= 0x20 || u >= 0x7f || std::strchr("\"<>\\^`{|}", c)) {
      error = "the address contains a character that must be escaped";
      return false;
    }
  }
  // The authority runs to the first '/', '?' or '#', or to the end of the text. With https and
  // then h:80/x, `rest` is 8 and `end` 12, which leaves "h:80".
  const std::size_t end = url.find_first_of("/?#", rest);
  std::string_view authority = url.substr(rest, end == std::string_view::npos ? std::string_view::npos : end - rest);
  if (authority.find('@') != std::string_view::npos) {
    error = "addresses with a user name are not opened";
    return false;
  }
  std::string_view host = authority;
  std::string_view port;
  bool hasPort = false;
  // Brackets need their own branch because the colons inside them would mislead the search for a
  // port. "[::1]:80" gives `inner` "::1" and `after` ":80".
  if (!authority.empty() && authority.front() == '[') {
    // An IPv6 literal: only hex digits, ':' and '.' (an embedded IPv4 tail) between the brackets.
    const std::size_t close = authority.find(']');
    // A missing ']' leaves `inner` empty, which the test below refuses.
    const std::string_view inner =
        close == std::string_view::npos ? std::string_view{} : authority.substr(1, close - 1);
    const std::string_view after = close == std::string_view::npos ? std::string_view{} : authority.substr(close + 1);
    const bool ok = !inner.empty() && (after.empty() || after.front() == ':') &&
                    std::all_of(inner.begin(), inner.end(), [](char c) {
                      return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
                    });
    if (!ok) {
      error = "malformed host name";
      return false;
    }
    host = authority.substr(0, close + 1);
    hasPort = !after.empty();
    if (hasPort) port = after.substr(1);
  } else {
    // The last colon splits off the port; an earlier one stays in `host`, where hostChar refuses
    // it.
    if (const std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
      hasPort = true;
      port = authority.substr(colon + 1);
      host = authority.substr(0, colon);
    }
    if (host.empty() || !std::all_of(host.begin(), host.end(), hostChar) || host.front() == '.' ||
        host.front() == '-' || host.find("..") != std::string_view::npos) {
      error = "malformed host name";
      return false;
    }
  }
  if (hasPort) {
    // The limit of five digits keeps std::stoi within int, so it cannot throw. An empty port, as
    // in "h:", becomes 0 and fails the range test.
    const bool digits = !port.empty() && port.size() <= 5 && std::all_of(port.begin(), port.end(), [](char c) {
      return std::isdigit(static_cast<unsigned char>(c));
    });
    const int value = digits ? std::stoi(std::string(port)) : 0;
    if (value < 1 || value > 65535) {
      error = "malformed port";
      return false;
    }
  }
  return true;
}

// `argv` needs at least one element. The pointers in `args` borrow its strings, and the closing
// null marks the end of the list. posix_spawnp returns its error number, so strerror gets `rc` and
// not errno.
bool spawnDetached(const std::vector<std::string>& argv, std::string& error) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (rc != 0) {
    error = std::string("cannot start ") + argv[0] + ": " + std::strerror(rc);
    return false;
  }
  // Reap it whenever it ends so no zombie is left behind.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  // True means only that the process started; its exit status is not looked at.
  return true;
}

bool openWebAddress(std::string_view url, std::string& message, const Launcher& launch) {
  if (!checkWebAddress(url, message)) {
    message = "not opening '" + std::string(url) + "': " + message;
    return false;
  }
  if (!launch({"xdg-open", std::string(url)}, message)) return false;
  // A launcher may have written to `message` even though it succeeded, so it is emptied.
  message.clear();
  return true;
}

namespace {
// A type of its own gives the launcher a distinct key among the services.
struct BrowserLauncher {
  Launcher launch;
};
}  // namespace

void enableBrowser(Engine& engine, Launcher launch) {
  engine.services().set(std::make_shared<BrowserLauncher>(BrowserLauncher{std::move(launch)}));
}

bool openURL(Engine& engine, std::string_view url) {
  std::string message;
  if (!checkWebAddress(url, message)) {
    engine.log().debug("not opening '" + std::string(url) + "': " + message);
    return false;
  }
  // Emitted before the launch, so the event is there even if the browser then fails to start.
  engine.events().emit("open_url", {{"url", url}});
  const auto* browser = engine.services().get<BrowserLauncher>();
  if (!browser) return true;
  const bool ok = openWebAddress(url, message, browser->launch);
  if (!ok) engine.log().debug(message);
  return ok;
}

}  // namespace pa
