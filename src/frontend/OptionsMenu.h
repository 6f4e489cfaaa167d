#pragma once
// The OPTIONS screen: a list of rows, each a setting with its value, moved through with up and
// down, changed with left and right, chosen with shoot (a control to rebind, fame to reset);
// pass, Escape or Backspace goes back. The screen's buttons do the same by touch or mouse. Sound and
// screen apply at once, the rest from the next match; every value goes to the settings store,
// the controls to the bindings file. With "Cabinet" = "on" only the sound rows are offered.
// It is its own scene from the title, and a panel over the match from the pause prompt.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace pa {

class AudioClip;
class AudioSource;
class Text;
struct Bindings;

class OptionsMenu : public Component {
 public:
  static constexpr int kRows = 12;
  // The match-length option's range as a player steps it; the clock gives about 48.5 s of
  // play per unit.
  static constexpr int kShortestLength = 1;
  static constexpr int kLongestLength = 20;
  static constexpr float kPlaySecondsPerLength = 48.5f;
  static constexpr int kVolumeSteps = 10;

  enum class Row : std::int32_t {
    Difficulty,
    Help,
    Length,
    Music,
    Effects,
    Mute,
    Screen,
    Pads,
    Language,
    Adverts,
    ResetFame,
    Control,  // one row per person and action
    Defaults,
    Back
  };
  struct Line {
    Row row;
    int person = 0;  // Control: 0 or 1
    int action = 0;  // Control: index into the action table
  };

  std::vector<Text*> labels;       // kRows, set by the scene
  std::vector<Text*> values;       // kRows
  std::vector<GameObject*> marks;  // the highlight behind each row
  Text* title = nullptr;
  Text* status = nullptr;
  Text* hint = nullptr;
  Text* backCaption = nullptr;             // the BACK button's word, in the language chosen here
  std::shared_ptr<AudioClip> effectSound;  // played at the effects level after a change
  std::shared_ptr<AudioClip> musicSound;   // played at the music level
  // Over a match: Back hides the panel instead of going to the title, and shows `returnTo`.
  bool overlay = false;
  GameObject* returnTo = nullptr;

  std::vector<Line> lines;
  int selected = 0;

  void awake() override;
  void start() override;
  void update() override;
  void onEnable() override;

  void Up();
  void Down();
  void Left();
  void Right();
  void Select();
  void Back();

  bool waitingForControl() const { return waiting_; }
  // The frame Back closed an overlay, so the pause prompt does not also take that Escape.
  std::int64_t closedFrame() const { return closedFrame_; }
  // The rows offered: every row, or only the sound under a cabinet's lock.
  static std::vector<Line> linesFor(bool cabinet);

 private:
  void show();
  void change(int step);
  void set(const char* key, const std::string& value);
  void setInt(const char* key, int value);
  void bind(const std::string& control, bool pad, int side);
  void playLevel(bool music);
  std::string label(const Line& line) const;
  std::string value(const Line& line) const;

  AudioSource* audio_ = nullptr;
  bool waiting_ = false;
  bool confirmReset_ = false;
  std::uint64_t padPressesAtWait_[2] = {0, 0};
  std::int64_t closedFrame_ = -1;
};

}  // namespace pa
