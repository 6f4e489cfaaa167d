#pragma once
// The REPLAYS screen: the saved matches newest first (date, sides, score, stadium), then the
// competitions' other fixtures, newest first, marked as such in the date's place; one of them
// chosen; it plays the chosen one (from where it was left, when it was left midway, or from the
// start), marks it to keep (never removed) or goes back to the title.
// Keys as in the other menus: up and down choose, shoot plays, Home or left plays from the
// start, pass keeps, Escape or Backspace goes back; the screen's buttons do the same by touch
// or mouse.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace pa {

class Text;

class ReplaysMenu : public Component {
 public:
  static constexpr int kRows = 8;

  std::vector<Text*> rows;         // kRows lines, set by the scene
  std::vector<GameObject*> marks;  // the highlight behind each line
  Text* status = nullptr;          // what happened, or why nothing can be played
  // The name players know a recorded scene by ("GREEN PARK"); set by the scene.
  std::function<std::string(const std::string& sceneName)> stadiumName;

  struct Entry {
    std::string path;
    std::string when;   // "26 Dec 2026 14:03"
    std::string sides;  // "France - Italy"
    std::string score;  // "2-1", or "" for a match that did not end
    std::string stadium;
    bool kept = false;
    bool fixture = false;     // from the competitions' own shelf
    std::int64_t resume = 0;  // the second it was left at (0: from the start)
  };
  std::vector<Entry> entries;
  int selected = 0;

  void awake() override;
  void start() override;
  void update() override;

  void Up();
  void Down();
  void Play();
  void FromStart();
  void Keep();
  void Back();

  // What a file's name says: date, sides and score ("20260314-201502_France-Italy_2-1.replay").
  static Entry describe(const std::string& path, const std::string& fileName);

 private:
  void list();
  void show();
  void watch(std::int64_t fromSecond);
};

}  // namespace pa
