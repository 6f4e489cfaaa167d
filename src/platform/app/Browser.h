#pragma once
// Opens a web address in the user's browser (the store page of the title screen). Only
// http and https addresses are passed on, and never through a shell: xdg-open gets the
// address as one argument.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pa {

class Engine;

// True for a well-formed http or https address; otherwise `error` says why not.
bool checkWebAddress(std::string_view url, std::string& error);

// Starts a program with these arguments (argv[0] is the program) without waiting for it.
using Launcher = std::function<bool(const std::vector<std::string>& argv, std::string& error)>;
bool spawnDetached(const std::vector<std::string>& argv, std::string& error);

// Checks the address and hands it to xdg-open (or `launch`, for tests). False with `message`
// set when the address is refused or the browser cannot be started.
bool openWebAddress(std::string_view url, std::string& message, const Launcher& launch = spawnDetached);
// The game's way to open an address: a refusal goes to the engine's log; an accepted address
// is told to the event log ("open_url") and handed to the browser only where one has been
// enabled (a run with a window). Headless runs and tests never start a browser.
bool openURL(Engine& engine, std::string_view url);
// Lets openURL start the user's browser, through `launch`.
void enableBrowser(Engine& engine, Launcher launch = spawnDetached);

}  // namespace pa
