#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "FreePort.h"
#include "RunGame.h"
#include "platform/app/CommandLine.h"
#include "players/AutoPlay.h"

namespace pa {
namespace {

using test::GameRun;
using test::runGame;

// The bot's styles are the game's: each of its names plays, any other is refused with the list.
TEST(CommandLineTest, TheBotPlaysTheGamesStylesByName) {
  char tmpl[] = "/tmp/pa-cli-XXXXXX";
  const std::string store = std::string(" --data-dir ") + mkdtemp(tmpl);
  for (const AutoPlay::NamedStyle& style : AutoPlay::styles()) {
    EXPECT_EQ(runGame(std::string("--headless --frames 1 --autoplay --autoplay-style ") + style.name + store).code, 0)
        << style.name;
  }
  const GameRun bad = runGame("--headless --frames 1 --autoplay --autoplay-style nobody" + store);
  EXPECT_EQ(bad.code, 2);
  EXPECT_EQ(bad.out, "pitcharcade: --autoplay-style is bot, beginner, newcomer or idle, not 'nobody'\n");
}

TEST(CommandLineTest, BadCommandLinesExitTwoWithOneLine) {
  char tmpl[] = "/tmp/pa-cli-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
  std::ofstream(dir + "/typo.txt") << "0 down nosuchbutton\n";
  std::filesystem::create_directory(dir + "/folder.mp4");
  const std::string store = " --data-dir " + dir + "/store";
  const std::string cases[] = {
      "--bogus", "--frames", "--frames -3", "--seconds abc", "--seed x", "--set novalue", "--set =5",
      "--frames 5 --seconds 1", "--headless --scene NoSuchScene --frames 1" + store,
      "--headless --frames 1 --input-script /nonexistent/script.txt" + store,
      "--headless --frames 1 --input-script /tmp" + store,
      "--headless --frames 1 --input-script " + dir + "/fifo" + store,
      "--headless --frames 1 --input-script " + dir + "/typo.txt" + store, "--data-dir --events",
      "--get fame --set fame=3", "--list-settings --get fame", "--set a=1 --set a=2",
      "--set fame=5 --set TimeMatch=0" + store, "--headless --record-input /tmp/x.txt",
      "--set LevelOfDifficulty=Banana" + store, "--set LevelOfDifficulty=hard" + store,
      // A video that could not be written is refused before the run.
      "--headless --frames 1 --record-video /nonexistent/dir/x.mp4" + store,
      "--headless --frames 1 --record-video " + dir + "/folder.mp4" + store,
      "--headless --frames 1 --record-video " + dir + "/typo.txt/x.mp4" + store, "--record-video goal.avi",
      "--frames 0 --record-video goal.mp4", "--join-code KQ0-4XM", "--join-code", "--host-code --join-code KQ7-4XM",
      "--join 10.0.0.1 --join-code KQ7-4XM", "--host --relay-only",
      // A wait is a host's, of a number of seconds above 0 and up to a day.
      "--join 127.0.0.1 --wait 5", "--wait 5", "--host --wait 0", "--host --wait nan", "--host --wait 86401",
      "--host --wait", "--set TimeMatch=0" + store, "--set fame=-1" + store, "--set fame=12abc" + store,
      // The game's own flag: a kind it has not, or no bot to play it.
      "--competition friendly --autoplay" + store, "--competition" + store, "--competition league" + store,
      "--competition cup --autoplay --bogus" + store,
      // A value with a newline and a terminal escape is quoted, not echoed raw.
      "--scene $'bad\\nscene\\e[2J'" + store,
      // The game names its bot's styles.
      "--headless --frames 1 --autoplay --autoplay-style nobody" + store};
  for (const std::string& c : cases) {
    const GameRun r = runGame(c);
    EXPECT_EQ(r.code, 2) << c;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << c << ": " << r.out;
    EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << c << ": " << r.out;
  }
  // Nothing was created on the way to refusing them.
  EXPECT_FALSE(std::filesystem::exists(dir + "/store"));
  std::filesystem::remove_all(dir);
}

// A file the run was asked to write that did not reach the disk (a full one, a folder that is
// not there) is exit code 1 and one line, never a success with an empty file.
TEST(CommandLineTest, WritesThatFailExitOneWithOneLine) {
  char tmpl[] = "/tmp/pa-cli-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  const std::string run = "--headless --scene 2 --frames 30 --data-dir " + dir;
  const std::string cases[] = {run + " --screenshot /dev/full", run + " --autoplay --record-input /dev/full",
                               run + " --autoplay --record-input " + dir + "/missing/record.txt"};
  for (const std::string& c : cases) {
    const GameRun r = runGame(c);
    EXPECT_EQ(r.code, 1) << c << ": " << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << c << ": " << r.out;
  }
  // Written where it can be, the same runs succeed.
  EXPECT_EQ(runGame(run + " --screenshot " + dir + "/shot.png").code, 0);
  EXPECT_GT(std::filesystem::file_size(dir + "/shot.png"), 1000u);
  std::filesystem::remove_all(dir);
}

// A store on a full disk says the disk is full, whether the store is there already or would
// be made now, rather than SQLite's "attempt to write a readonly database". A small filesystem
// of the test's own, in a mount namespace of its own.
TEST(CommandLineTest, AStoreOnAFullDiskSaysTheDiskIsFull) {
  char tmpl[] = "/tmp/pa-cli-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  const std::string bin = PA_BINARY;
  const std::string script =
      "exec 2>&1; mount -t tmpfs -o size=256k none " + dir + " || exit 77; " + bin + " --data-dir " + dir +
      "/old --set AdsConsent=no >/dev/null 2>&1; dd if=/dev/zero of=" + dir + "/fill bs=4k >/dev/null 2>&1; " + bin +
      " --data-dir " + dir + "/old --set fame=3; echo code $?; " + bin + " --data-dir " + dir +
      "/new --set fame=3; echo code $?";
  // unshare's own complaint (no namespaces inside a chroot or a container) goes to the output too.
  const GameRun r = runGame("", "unshare -rm sh -c '" + script + "' 2>&1 #");
  std::filesystem::remove_all(dir);
  if (r.code == 77 || r.out.find("unshare:") != std::string::npos) GTEST_SKIP() << "no mount namespace here: " << r.out;
  EXPECT_EQ(r.out, "settings: cannot save to '" + dir +
                       "/old/settings.db' (the disk is full); changes are kept for this run only\n"
                       "code 1\n"
                       "settings: cannot open '" +
                       dir +
                       "/new/settings.db' (the disk is full); settings will not be saved this run\n"
                       "code 1\n");
}

// A headless guest whose host never answers says so in one line and exits with that ending's
// code (loopback, a port nobody hosts on; ~10 s of waiting).
TEST(CommandLineTest, AHeadlessJoinThatFindsNoHostSaysSoAndExitsThirteen) {
  char tmpl[] = "/tmp/pa-cli-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  const GameRun r =
      runGame("--headless --autoplay --data-dir " + dir + " --join 127.0.0.1:" + std::to_string(test::freePort()),
              "timeout 60 ");
  EXPECT_EQ(r.code, 13) << r.out;
  EXPECT_EQ(r.out, "pitcharcade: online: no answer from the host\n");
  std::filesystem::remove_all(dir);
}

// No display and no flags: one line says so and the game exits, rather than play unseen.
TEST(CommandLineTest, WithoutADisplayAWindowedRunSaysSoAndExitsTwo) {
  char tmpl[] = "/tmp/pa-cli-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  // timeout: an unseen game would play on in real time.
  const GameRun r =
      runGame("--data-dir " + dir,
              "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR=" + dir + " timeout 30 ");
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find("no display"), std::string::npos) << r.out;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  std::filesystem::remove_all(dir);
}

TEST(CommandLineTest, HelpAndReadmeListEveryFlagSceneAndOperatorSetting) {
  const GameRun help = runGame("--help");
  EXPECT_EQ(help.code, 0);
  std::ifstream in(std::string(PA_SOURCE_DIR) + "/README.md");
  const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const FlagHelp& f : flagHelp()) {
    const std::string flag = std::string(f.flag).substr(0, std::string(f.flag).find(' '));
    EXPECT_NE(help.out.find("  " + flag), std::string::npos) << flag;
    EXPECT_NE(readme.find("`" + flag), std::string::npos) << flag << " is not in README.md";
  }
  EXPECT_NE(help.out.find("  --competition cup|league"), std::string::npos) << "the game's own flag";
  for (const char* scene : {"MenuStart", "Stadium1", "TwoPlayerMatch", "Sandbox", "Competitions", "Shootout"}) {
    EXPECT_NE(help.out.find(scene), std::string::npos) << scene;
  }
  for (const char* key : {"LevelOfDifficulty", "TimeMatch", "fame", "settings.db", "bindings.txt"}) {
    EXPECT_NE(help.out.find(key), std::string::npos) << key;
  }
  const GameRun version = runGame("--version");
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out.rfind("pitcharcade ", 0), 0u) << version.out;
  EXPECT_EQ(std::count(version.out.begin(), version.out.end(), '.'), 2) << version.out;
}

TEST(CommandLineTest, SetThenGetAndListThroughTheStore) {
  char tmpl[] = "/tmp/pa-cli-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  EXPECT_EQ(runGame("--data-dir " + dir + " --set fame=50").code, 0);
  EXPECT_EQ(runGame("--data-dir " + dir + " --set LevelOfDifficulty=Hard").code, 0);
  EXPECT_EQ(runGame("--data-dir " + dir + " --set TimeMatch=60").code, 0);
  EXPECT_EQ(runGame("--data-dir " + dir + " --set MyKey=12").code, 0);  // keys the game does not know stay allowed
  EXPECT_EQ(runGame("--data-dir " + dir + " --set Note=hello").code, 0);
  EXPECT_EQ(runGame("--data-dir " + dir + " --get fame").out, "50\n");
  EXPECT_EQ(runGame("--data-dir " + dir + " --get LevelOfDifficulty").out, "Hard\n");
  EXPECT_EQ(runGame("--data-dir " + dir + " --get MyKey").out, "12\n");
  EXPECT_EQ(runGame("--data-dir " + dir + " --get Missing").code, 1);
  const GameRun list = runGame("--data-dir " + dir + " --list-settings");
  EXPECT_EQ(list.code, 0);
  for (const char* line :
       {"LevelOfDifficulty  'Hard'", "TimeMatch          60", "fame               50", "'MyKey'", "'hello'"}) {
    EXPECT_NE(list.out.find(line), std::string::npos) << line << " in\n" << list.out;
  }
  // Several in one command: every one is stored, and read back one line each in the order asked.
  EXPECT_EQ(runGame("--data-dir " + dir + " --set fame=70 --set Other=again --set Local=Spain").code, 0);
  const GameRun several = runGame("--data-dir " + dir + " --get Local --get fame --get Other");
  EXPECT_EQ(several.code, 0);
  EXPECT_EQ(several.out, "Spain\n70\nagain\n");
  const GameRun missing = runGame("--data-dir " + dir + " --get fame --get Missing 2>/dev/null #");
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.out, "");  // none of the lines, not some
  // A key the game does not know takes a whole number as an integer up to the 32-bit limits,
  // and anything past them as text.
  EXPECT_EQ(runGame("--data-dir " + dir + " --set Low=-2147483648 --set High=2147483647 --set Past=2147483648").code,
            0);
  const GameRun edges = runGame("--data-dir " + dir + " --list-settings");
  for (const char* line :
       {"'Low'              -2147483648", "'High'             2147483647", "'Past'             '2147483648'"}) {
    EXPECT_NE(edges.out.find(line), std::string::npos) << line << " in\n" << edges.out;
  }
  // A refused value is told with the choices there are.
  EXPECT_EQ(runGame("--data-dir " + dir + " --set LevelOfDifficulty=Banana").out,
            "pitcharcade: --set LevelOfDifficulty takes Easy, Medium or Hard, not 'Banana'\n");
  // One bad value stores none of them.
  EXPECT_EQ(runGame("--data-dir " + dir + " --set fame=80 --set TimeMatch=0").code, 2);
  EXPECT_EQ(runGame("--data-dir " + dir + " --get fame").out, "70\n");
  std::filesystem::remove_all(dir);
}

TEST(CommandLineTest, HeadlessRunWithEventsAndSeconds) {
  char tmpl[] = "/tmp/pa-cli-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  // Answered before: a first start's advert question would hold the attract sequence back.
  ASSERT_EQ(runGame("--data-dir " + dir + " --set AdsConsent=no").code, 0);
  const GameRun r = runGame("--headless --seconds 2.5 --events --scene 0 --data-dir " + dir);
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find(R"("event":"scene","index":0)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(R"("event":"attract","phase":"idle")"), std::string::npos) << r.out;
  std::filesystem::remove_all(dir);
}

TEST(CommandLineTest, AScriptedCoinOnTheTitleLeadsThroughTheMenuToStadiumOne) {
  char tmpl[] = "/tmp/pa-cli-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  // The first start's question about adverts answered no, a coin, then one player and confirm
  // in the menu: the 7 s countdown, then the match.
  std::ofstream(dir + "/script.txt") << "0.2 down n\n0.3 up n\n0.5 axis Horizontal 1\n0.6 axis Horizontal 0\n"
                                        "2.5 down joystick button 4\n2.6 up joystick button 4\n"
                                        "3.0 down joystick button 10\n3.1 up joystick button 10\n";
  const GameRun r =
      runGame("--headless --seconds 10.5 --events --data-dir " + dir + " --input-script " + dir + "/script.txt");
  EXPECT_EQ(r.code, 0);
  for (const char* step :
       {R"("event":"ad","kind":"question","result":"shown")", R"("event":"settings","key":"AdsConsent","value":"no")",
        R"("event":"credits","credits":1)", R"("event":"scene","index":1)", R"("event":"menu","players":1,"stadium":1)",
        R"("event":"countdown","index":2)", R"("event":"scene","index":2,"name":"Stadium1")"}) {
    EXPECT_NE(r.out.find(step), std::string::npos) << step << "\n" << r.out;
  }
  std::filesystem::remove_all(dir);
}

// A whole one-player match, the bot against the computer, to its final whistle: both runs
// of one seed (played side by side) print the same log.
TEST(CommandLineTest, AMatchRunRepeatsExactlyWithTheSameSeed) {
  auto play = [] {
    char tmpl[] = "/tmp/pa-cli-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    // No length given: a match plays to its result, and the run ends there.
    GameRun r = runGame("--headless --scene 2 --seed 9 --autoplay --events --data-dir " + dir);
    std::filesystem::remove_all(dir);
    return r;
  };
  auto other = std::async(std::launch::async, play);
  const GameRun first = play();
  const GameRun second = other.get();
  EXPECT_EQ(first.code, 0);
  const std::size_t result = first.out.find(R"("event":"result")");
  ASSERT_NE(result, std::string::npos);
  EXPECT_EQ(first.out.find(R"("event":"ball")", result), std::string::npos) << "the run ended with the result";
  EXPECT_NE(first.out.find(R"("event":"shot","player":"Home)"), std::string::npos);  // the bot played
  EXPECT_NE(first.out.find(R"("event":"shot","player":"Visitor)"), std::string::npos);
  EXPECT_EQ(first.out, second.out);
}

// A window runs the ticks of a headless run: the same script in a real window (the offscreen
// video driver here, Xvfb for a person) tells the same events, whatever the display does.
TEST(CommandLineTest, AMatchPlayedInAWindowTellsTheEventsOfTheHeadlessRun) {
  char tmpl[] = "/tmp/pa-cli-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  std::ofstream(dir + "/in.txt") << "0.5 down a\n3.0 up a\n3.2 down e\n3.6 up e\n5.0 down w\n6.5 up w\n";
  // Each run on a store of its own, both starting fresh.
  const std::string run =
      "--scene 2 --frames 480 --seed 7 --events --input-script " + dir + "/in.txt --data-dir " + dir;
  const GameRun headless = runGame(run + "/headless --headless");
  const GameRun windowed = runGame(run + "/windowed --windowed");
  std::filesystem::remove_all(dir);
  ASSERT_EQ(headless.code, 0) << headless.out;
  ASSERT_EQ(windowed.code, 0) << windowed.out;
  ASSERT_NE(headless.out.find(R"("event":"possession")"), std::string::npos) << headless.out;
  EXPECT_EQ(windowed.out, headless.out);
}

// The bot's presses, written as an input script, replay the same match without the bot: a
// person's script that takes the ball, passes to a team-mate, charges a shot and scores.
TEST(CommandLineTest, ARecordedBotGameReplaysFromItsInputScript) {
  char tmpl[] = "/tmp/pa-cli-XXXXXX";
  const std::string dir = mkdtemp(tmpl);
  const std::string run = "--headless --scene 2 --seconds 60 --seed 1 --events --data-dir " + dir;
  // The same store for both; the match plays by its usual rules, without the newcomer's help.
  ASSERT_EQ(runGame("--data-dir " + dir + " --set LevelOfDifficulty=Easy").code, 0);
  ASSERT_EQ(runGame("--data-dir " + dir + " --set Help=off").code, 0);
  const GameRun bot = runGame(run + " --autoplay --record-input " + dir + "/bot.txt");
  const GameRun replay = runGame(run + " --input-script " + dir + "/bot.txt");
  std::filesystem::remove_all(dir);
  ASSERT_EQ(bot.code, 0) << bot.out;
  ASSERT_EQ(replay.code, 0) << replay.out;
  EXPECT_EQ(bot.out, replay.out);
  const auto at = [&](const std::string& what, std::size_t from) { return replay.out.find(what, from); };
  const std::size_t taken = at(R"("event":"possession","player":"Home)", 0);
  const std::size_t pass = at(R"("event":"pass","player":"Home)", taken);
  const std::size_t shot = at(R"("event":"shot","player":"Home)", pass);
  const std::size_t goal = at(R"("event":"goal","side":"home")", shot);
  ASSERT_NE(goal, std::string::npos) << replay.out;
  const std::string passLine = replay.out.substr(pass, replay.out.find('\n', pass) - pass);
  EXPECT_EQ(passLine.find(R"("receiver":null)"), std::string::npos) << passLine;
  const double speed = std::stod(passLine.substr(passLine.find("\"speed\":") + 8));
  EXPECT_GE(speed, 10.0);
  EXPECT_LE(speed, 20.0);
  const std::string shotLine = replay.out.substr(shot, replay.out.find('\n', shot) - shot);
  EXPECT_NE(shotLine.find(R"("clip":"shoot2")"), std::string::npos) << shotLine;  // a charged shot
}

TEST(CommandLineTest, ParsesFlags) {
  const CommandLine cl = parseCommandLine({"--scene", "Sandbox", "--headless", "--seconds", "1.5", "--seed", "7",
                                           "--events", "--windowed", "--input-script", "in.txt"});
  ASSERT_TRUE(cl.error.empty()) << cl.error;
  EXPECT_EQ(cl.options.scene, "Sandbox");
  EXPECT_EQ(cl.options.frames, 90);
  EXPECT_EQ(cl.options.seed, 7u);
  EXPECT_TRUE(cl.options.headless && cl.options.events && cl.options.windowed);
  EXPECT_EQ(cl.options.inputScript, "in.txt");
  const CommandLine set = parseCommandLine({"--set", "Local=Player 1=2", "--set", "fame=3"});
  using Set = std::pair<std::string, std::string>;
  EXPECT_EQ(set.sets, (std::vector<Set>{{"Local", "Player 1=2"}, {"fame", "3"}}));
  EXPECT_EQ(parseCommandLine({"--get", "b", "--get", "a"}).gets, (std::vector<std::string>{"b", "a"}));
  // A code as a person types it; hosting by code keeps a port given before or after.
  const CommandLine code = parseCommandLine({"--join-code", "kq74xm", "--relay-only"});
  ASSERT_TRUE(code.error.empty()) << code.error;
  EXPECT_EQ(code.options.joinCode, "KQ7-4XM");
  EXPECT_TRUE(code.options.relayOnly && code.options.online());
  EXPECT_EQ(parseCommandLine({"--host", "47200", "--host-code"}).options.hostPort, std::uint16_t{47200});
  EXPECT_EQ(parseCommandLine({"--host-code", "--host", "47200"}).options.hostPort, std::uint16_t{47200});
  EXPECT_EQ(parseCommandLine({"--host-code"}).options.hostPort, std::uint16_t{47110});
  EXPECT_EQ(parseCommandLine({"--host", "--wait", "2.5"}).options.waitSeconds, 2.5);
  EXPECT_EQ(parseCommandLine({"--host-code", "--wait", "86400"}).options.waitSeconds, 86400.0);
  // Both lengths stop at the same bound: a billion seconds.
  struct Length {
    const char* flag;
    const char* value;
    bool taken;
  };
  const Length lengths[] = {{"--frames", "60000000000", true},
                            {"--frames", "60000000001", false},
                            {"--seconds", "1000000000", true},
                            {"--seconds", "1000000001", false}};
  for (const Length& l : lengths) {
    EXPECT_EQ(parseCommandLine({l.flag, l.value}).error.empty(), l.taken) << l.flag << " " << l.value;
  }
}

}  // namespace
}  // namespace pa
