#pragma once
// The mode and stadium menu: one player (always stadium 1) or two players on one of five
// stadiums, the last two unlocked by fame. Driven by touch buttons and controller buttons at
// once; counts coins like the title; a countdown shows the instructions and the loading
// screen with the seconds to kick-off, plays the get-ready sound (and shows it as text) and
// loads the stadium's match scene. The mode reaches the match through
// GlobalControl.zmieniacztrybu (1 one player, -1 two players).
#include <array>
#include <memory>
#include <vector>

#include "platform/core/Component.h"

namespace pa {

class AudioClip;
class AudioSource;
class Button;
class GameObject;
class Text;

// One row of the stadium table: the code in `poziomyzmieniacz` (not in stadium order), the
// build index of its match scene and the fame that unlocks it.
struct StadiumChoice {
  int stadium;
  float code;
  int buildIndex;
  int fame;
};
inline constexpr std::array<StadiumChoice, 5> kStadiumChoices{
    {{1, 0.0f, 2, 0}, {2, -2.0f, 3, 0}, {3, 2.0f, 4, 0}, {4, 3.0f, 7, 200}, {5, 4.0f, 6, 100}}};
// The row whose code is exactly `code`, or nullptr (1, -1 and 5 name no stadium).
const StadiumChoice* stadiumForCode(float code);

class Menu2 : public Component {
 public:
  // Instructions and loading screen, then the get-ready sound, then the match.
  static constexpr float kInstructionTime = 5.0f;
  static constexpr float kGetReadyTime = 2.0f;
  // The stadium panel takes no start for its first second.
  static constexpr float kPanelDelay = 1.0f;
  static constexpr float kSelectedAlpha = 1.0f;
  static constexpr float kOtherAlpha = 0.35f;
  static constexpr float kLowestCode = -2.0f;
  static constexpr float kHighestCode = 5.0f;

  Button* single = nullptr;
  Button* multiple = nullptr;
  std::shared_ptr<AudioClip> zmiana;
  std::shared_ptr<AudioClip> monety;
  std::shared_ptr<AudioClip> getready;
  float licznik = 0.0f;
  float kontrolersuwaczka = 0.0f;
  float zmieniacztrybu = 0.0f;
  float wybor = 0.0f;
  GameObject* pilka = nullptr;
  float poziomyzmieniacz = 0.0f;
  float opuzniaczstartu = 0.0f;
  GameObject* loading = nullptr;
  GameObject* nakladka = nullptr;
  GameObject* nakladka2 = nullptr;
  GameObject* nakladka3 = nullptr;
  GameObject* startSign = nullptr;  // the start sign ("start" in the scene; start() is the hook)
  GameObject* e1tlo = nullptr;
  GameObject* e2tlo = nullptr;
  GameObject* e3tlo = nullptr;
  GameObject* e4tlo = nullptr;
  GameObject* e5tlo = nullptr;
  GameObject* e1naz = nullptr;
  GameObject* e2naz = nullptr;
  GameObject* e3naz = nullptr;
  GameObject* instrukcja1 = nullptr;
  GameObject* instrukcja1mobile = nullptr;
  GameObject* instrukcja2 = nullptr;
  GameObject* instrukcja2mobile = nullptr;
  Button* e1 = nullptr;
  Button* e2 = nullptr;
  Button* e3 = nullptr;
  Button* e4 = nullptr;
  Button* e5 = nullptr;
  GameObject* e1mobile = nullptr;
  GameObject* e2mobile = nullptr;
  GameObject* e3mobile = nullptr;
  GameObject* e4mobile = nullptr;
  GameObject* e5mobile = nullptr;
  GameObject* e4mobileBlok = nullptr;
  GameObject* e5mobileBlok = nullptr;
  std::vector<GameObject*> Tlomobile1;
  std::vector<GameObject*> TloNakladkamobile1;
  GameObject* SelectFieldMobile = nullptr;
  GameObject* StartMobileButton = nullptr;
  GameObject* jeden1 = nullptr;
  GameObject* dwoch1 = nullptr;
  float blokadarzutnika = 0.0f;
  GameObject* GlobalObj = nullptr;
  int fame = 0;
  Text* FameText = nullptr;
  // The countdown's words on screen, for a cabinet without sound: "GET READY!" from the
  // get-ready sound on, and the seconds left to kick-off.
  GameObject* getreadyText = nullptr;
  Text* countdownText = nullptr;

  void JedenGracz();
  void DwochGraczy();
  void Boisko1() { poziomyzmieniacz = 0.0f; }
  void Boisko2() { poziomyzmieniacz = -2.0f; }
  void Boisko3() { poziomyzmieniacz = 2.0f; }
  void Boisko4() { poziomyzmieniacz = 3.0f; }
  void Boisko5() { poziomyzmieniacz = 4.0f; }
  void StartMobile();
  void SavePlayer();

  void awake() override;
  void start() override;
  void update() override;

 private:
  Routine wrzutnik();
  Routine suwaczek();
  Routine level(GameObject* instructions, GameObject* instructionsMobile, float mode, int buildIndex);
  void startLevelsingle();
  void startStadium(const StadiumChoice& s);
  void showStadium(float code);
  void readFame();
  void click();
  void tellChoice(int players, int stadium);

  AudioSource* audio = nullptr;
  int toldPlayers_ = 0;
  int toldStadium_ = 0;
  float countdownLeft_ = 0.0f;
};

}  // namespace pa
