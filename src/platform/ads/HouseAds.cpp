/*
 * Shows picture cards as interstitial and rewarded advertisements, and asks for consent before the
 * first of them. The state showing_ drives it all: initialize, open, answer and close change it,
 * and syncShield then brings the input block and the invisible button canvas in line with it.
 * loaded decides whether open may go ahead. beginFrame advances the timers, endFrame reads the
 * card's own keys, and overlayGui paints the card and its buttons where the invisible ones lie.
 */
#include "platform/ads/HouseAds.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "platform/render/ImageIO.h"
#include "platform/render/Screen.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace pa {

namespace {

// Above every canvas a scene may have: while a card is up, no press reaches the game's buttons.
constexpr std::int32_t kShieldSortingOrder = 1 << 20;
const vec4 kBackdrop{0.02f, 0.02f, 0.04f, 0.92f};
const vec4 kButtonColour{0.92f, 0.92f, 0.92f, 1.0f};
const vec4 kButtonText{0.05f, 0.05f, 0.05f, 1.0f};
const vec2 kButtonSize{180.0f, 70.0f};

// The invisible canvas that catches every pointer while something is shown. Scene loads wait
// while a card is up; the shield survives loads all the same, for a scene loaded at once.
class HouseAdShield : public Component {
 public:
  GameObject* closeButton = nullptr;
  GameObject* yesButton = nullptr;
  GameObject* noButton = nullptr;
};

GameObject& button(Scene& scene, GameObject& canvas, const char* name, Anchor anchor, const vec2& offset,
                   std::function<void()> press) {
  GameObject& b = scene.createObject(name, &canvas);
  b.addComponent<RectTransform>().place(anchor, offset, kButtonSize);
  b.addComponent<Image>().color = vec4(0.0f);  // drawn by the GUI overlay, on top of everything
  b.addComponent<Button>().onPress = std::move(press);
  return b;
}

HouseAdShield& shield(Scene& scene, HouseAds& ads) {
  // Between cards the shield is switched off, not destroyed, so the search has to include inactive
  // objects; missing it would build a second shield.
  if (auto* s = scene.findObjectOfType<HouseAdShield>(true)) return *s;
  GameObject& root = scene.createObject("House Ad");
  scene.dontDestroyOnLoad(root);
  root.addComponent<Canvas>().sortingOrder = kShieldSortingOrder;
  root.addComponent<RectTransform>().setAnchor(Anchor::Stretch);
  root.addComponent<Image>().color = vec4(0.0f);
  auto& s = root.addComponent<HouseAdShield>();
  // The presses keep a plain reference to the HouseAds, which must outlive the shield, and the
  // shield outlives scene loads.
  s.closeButton = &button(scene, root, "House Ad Close", Anchor::TopRight, {-20.0f, -20.0f}, [&ads] { ads.close(); });
  s.yesButton = &button(scene, root, "House Ad Yes", Anchor::Bottom, {-110.0f, 150.0f}, [&ads] { ads.answer(true); });
  s.noButton = &button(scene, root, "House Ad No", Anchor::Bottom, {110.0f, 150.0f}, [&ads] { ads.answer(false); });
  return s;
}

const char* kindName(HouseAds::Showing s) {
  return s == HouseAds::Showing::Rewarded ? "rewarded" : "interstitial";
}

}  // namespace

HouseAds::HouseAds(Engine& engine, std::vector<std::string> cardFiles) : engine_(engine) {
  for (std::string& f : cardFiles) cards_.push_back({std::move(f), nullptr, {}});
}

bool HouseAds::off() const {
  return engine_.settings().getString(kAdsKey) == "off";
}

// Has to run before initialize, the one place that reads this wish.
void HouseAds::configure(const AdsConfiguration& configuration) {
  askWanted_ = configuration.privacyDialog;
}

void HouseAds::initialize() {
  initialized_ = true;
  // "ask" is what the OPTIONS screen writes to have the question asked again.
  const std::string answer = engine_.settings().getString(kConsentKey);
  // An empty or unknown value counts as unanswered. loaded accepts nothing but "yes", so no card
  // shows until the person agrees.
  const bool unanswered = answer != "yes" && answer != "no";
  if (askWanted_ && unanswered && !off() && !cards_.empty() && showing_ == Showing::Nothing) {
    showing_ = Showing::Question;
    engine_.events().emit("ad", {{"kind", "question"}, {"result", "shown"}});
    syncShield();
  }
}

bool HouseAds::loaded() const {
  // The card is decoded last, once everything else says an advertisement may show.
  return initialized_ && !off() && engine_.settings().getString(kConsentKey) == "yes" && showing_ == Showing::Nothing &&
         readyIn_ <= 0.0f && prepareCard();
}

// Gets the next card's picture ready, dropping cards that cannot be decoded until one works or
// none is left. The index is taken modulo the current size because dropping shrinks the list: with
// next_ at 2 and three cards, losing the last one leaves 2 % 2 = 0, the first card.
bool HouseAds::prepareCard() const {
  while (!cards_.empty()) {
    const std::size_t at = next_ % cards_.size();
    Card& card = cards_[at];
    const std::string copy = cardCopy ? cardCopy(card.file) : card.file;
    // asked holds the name that was requested, not the one that decoded. A copy that failed and
    // fell back to card.file is therefore not tried again on every call, while a new name from
    // cardCopy causes a fresh decode.
    if (card.picture && card.asked == copy) return true;
    auto decode = [this](const std::string& file, std::string& error) {
      // When the engine draws no pictures, the size alone is loaded; overlayGui still needs it to
      // lay the card out.
      return engine_.picturesDrawn() ? loadImage(file, error) : loadImageSize(file, error);
    };
    std::string error;
    card.asked = copy;
    card.picture = decode(copy, error);
    if (!card.picture && copy != card.file) {
      engine_.log().debug("house advert " + copy + ": " + error);
      card.picture = decode(card.file, error);
    }
    if (card.picture) return true;
    engine_.log().debug("house advert " + card.file + ": " + error);
    cards_.erase(cards_.begin() + static_cast<std::ptrdiff_t>(at));
  }
  return false;
}

const std::shared_ptr<Texture>& HouseAds::currentCard() const {
  // The result is a reference, so the empty case needs an object that lives past the call.
  static const std::shared_ptr<Texture> none;
  return prepareCard() ? cards_[next_ % cards_.size()].picture : none;
}

std::size_t HouseAds::decodedCount() const {
  return static_cast<std::size_t>(
      std::count_if(cards_.begin(), cards_.end(), [](const Card& c) { return c.picture != nullptr; }));
}

void HouseAds::open(Showing what) {
  if (!loaded()) return;
  // The state changes before the handler runs, so a handler that asks loaded() already gets false.
  showing_ = what;
  shownFor_ = 0.0f;
  const auto& handler = what == Showing::Rewarded ? onRewardedEvent : onInterstitialEvent;
  if (handler) handler("opened");
  syncShield();
}

bool HouseAds::closable() const {
  const float delay = showing_ == Showing::Rewarded ? kRewardedCloseDelay : kInterstitialCloseDelay;
  // False for the question as well, which ends through answer alone.
  return (showing_ == Showing::Interstitial || showing_ == Showing::Rewarded) && shownFor_ >= delay;
}

void HouseAds::close() {
  if (!closable()) return;
  // Kept aside because showing_ is cleared first, while the handlers and the event below still
  // need the kind.
  const Showing was = showing_;
  showing_ = Showing::Nothing;
  // Moves on in a circle, with three cards 0, 1, 2, 0; the lower bound of 1 avoids a modulo by
  // zero if the list has emptied.
  next_ = (next_ + 1) % std::max<std::size_t>(cards_.size(), 1);
  readyIn_ = kLoadSeconds;
  // The reward comes before "closed". closable has already been checked, so a rewarded card pays
  // out only after its full delay.
  if (was == Showing::Rewarded && onRewardedEvent) onRewardedEvent("reward");
  const auto& handler = was == Showing::Rewarded ? onRewardedEvent : onInterstitialEvent;
  if (handler) handler("closed");
  engine_.events().emit("ad", {{"kind", kindName(was)}, {"result", "closed"}});
  syncShield();
}

void HouseAds::answer(bool yes) {
  // A second answer finds the question gone and changes nothing, so the stored choice stays.
  if (showing_ != Showing::Question) return;
  engine_.settings().setString(kConsentKey, yes ? "yes" : "no");
  showing_ = Showing::Nothing;
  engine_.events().emit("ad", {{"kind", "question"}, {"result", "closed"}});
  syncShield();
}

void HouseAds::beginFrame(float realDt) {
  // Real time: a paused match must not hold a card up for ever or keep the next from loading.
  if (readyIn_ > 0.0f) readyIn_ -= realDt;
  if (showing_ == Showing::Nothing) return;
  // The shield needs an update only in the frame where the delay runs out, when its close button
  // becomes active.
  const bool wasClosable = closable();
  shownFor_ += realDt;
  if (closable() != wasClosable) syncShield();
}

void HouseAds::endFrame() {
  // The keys as this frame saw them (they are fed and edged after beginFrame).
  if (showing_ == Showing::Nothing) return;
  // The game reads no keys meanwhile; these are the card's own.
  const Input& in = engine_.input();
  if (showing_ == Showing::Question) {
    // If both keys go down in one frame, yes wins: it clears the question, and the no that follows
    // is ignored.
    if (in.getKeyDownWhileBlocked(kYesKey)) answer(true);
    if (in.getKeyDownWhileBlocked(kNoKey)) answer(false);
  } else if (in.getKeyDownWhileBlocked(kCloseKey)) {
    close();
  }
}

void HouseAds::syncShield() {
  // Whatever is up takes every key, button and axis until it is closed or answered.
  engine_.input().setBlocked(showing_ != Showing::Nothing);
  // With nothing to show and no shield built yet, there is nothing to switch off, so none is
  // created.
  if (showing_ == Showing::Nothing && !engine_.scene().findObjectOfType<HouseAdShield>(true)) return;
  HouseAdShield& s = shield(engine_.scene(), *this);
  s.gameObject().setActive(showing_ != Showing::Nothing);
  s.closeButton->setActive(closable());
  s.yesButton->setActive(showing_ == Showing::Question);
  s.noButton->setActive(showing_ == Showing::Question);
}

GameObject* HouseAds::button(Which which) const {
  auto* s = engine_.scene().findObjectOfType<HouseAdShield>(true);
  // Null until something has been shown for the first time, since the shield is built on demand.
  if (!s) return nullptr;
  return which == Which::Close ? s->closeButton : which == Which::Yes ? s->yesButton : s->noButton;
}

Rect HouseAds::screenRect(Which which) const {
  // The button's place on the canvas as the canvas lays it out, in top-left pixels.
  GameObject* b = button(which);
  if (!b) return {};
  const Rect r = engine_.scene().system<CanvasSystem>().rectOf(*b);
  const Screen& screen = Screen::of(engine_);
  const float scale = Canvas::scaleFactor(screen.width(), screen.height());
  // Canvas y runs up from the bottom and GUI y down from the top, so the upper edge becomes the
  // new y. At scale 1 on 720 lines, y 150 and height 70 give 720 - 220 = 500.
  return {r.x * scale, static_cast<float>(screen.height()) - (r.y + r.height) * scale, r.width * scale,
          r.height * scale};
}

void HouseAds::overlayGui(Scene&) {
  if (showing_ == Showing::Nothing) return;
  Gui& gui = Gui::of(engine_);
  if (!gui.active()) return;
  const vec4 tint = gui.color;
  gui.color = vec4(1.0f);
  // Without a words callback the labels stay empty, but the plates are still drawn.
  auto say = [this](Word word, int seconds = 0) { return words ? words(word, seconds) : std::string(); };
  const Screen& screen = Screen::of(engine_);
  const float w = static_cast<float>(screen.width());
  const float h = static_cast<float>(screen.height());
  GuiStyle backdrop;
  backdrop.backgroundColor = kBackdrop;
  gui.label({0.0f, 0.0f, w, h}, "", backdrop);
  GuiStyle buttonStyle;
  buttonStyle.backgroundColor = kButtonColour;
  buttonStyle.textColor = kButtonText;
  buttonStyle.alignment = TextAnchor::MiddleCenter;
  buttonStyle.fontSize = static_cast<int>(std::lround(28.0f * Canvas::scaleFactor(screen.width(), screen.height())));
  if (showing_ == Showing::Question) {
    GuiStyle text;
    text.fontSize = buttonStyle.fontSize;
    text.wordWrap = true;
    text.alignment = TextAnchor::MiddleCenter;
    gui.label({w * 0.15f, h * 0.18f, w * 0.7f, h * 0.42f}, say(Word::Question), text);
    gui.label(screenRect(Which::Yes), say(Word::Yes), buttonStyle);
    gui.label(screenRect(Which::No), say(Word::No), buttonStyle);
  } else {
    // The card keeps its shape inside the screen, with a margin for the close button's row.
    if (const auto& card = currentCard(); card && card->width > 0 && card->height > 0) {
      // The tighter of the two limits wins. A 1000 x 1000 card on a 1280 x 720 screen gets
      // min(1.152, 0.5616), so it is drawn about 562 pixels square, its top near 115 after the
      // shift down by 5 % of the height.
      const float fit =
          std::min(w * 0.9f / static_cast<float>(card->width), h * 0.78f / static_cast<float>(card->height));
      const float cw = static_cast<float>(card->width) * fit;
      const float ch = static_cast<float>(card->height) * fit;
      gui.drawTexture({(w - cw) * 0.5f, (h - ch) * 0.5f + h * 0.05f, cw, ch}, card);
    }
    GuiStyle small;
    small.fontSize = buttonStyle.fontSize * 3 / 4;
    small.textColor = {0.8f, 0.8f, 0.8f, 1.0f};
    gui.label({w * 0.02f, h * 0.02f, w * 0.5f, h * 0.08f}, say(Word::Advert), small);
    if (closable()) {
      gui.label(screenRect(Which::Close), say(Word::Close), buttonStyle);
    } else {
      const float delay = showing_ == Showing::Rewarded ? kRewardedCloseDelay : kInterstitialCloseDelay;
      small.alignment = TextAnchor::MiddleCenter;
      // Rounded up, so the countdown never shows 0 while the card is still held: 0.2 s left reads
      // as 1.
      gui.label(screenRect(Which::Close), say(Word::CloseIn, static_cast<int>(std::ceil(delay - shownFor_))), small);
    }
  }
  gui.color = tint;
}

std::shared_ptr<HouseAds> installHouseAds(Engine& engine, const std::string& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  const std::string where = folder.empty() ? assetDirectory() + "/Ads" : folder;
  // With the error code, a folder that cannot be opened gives an empty range instead of an
  // exception; the service then has no cards and never shows or asks anything.
  for (const auto& entry : std::filesystem::directory_iterator(where, ec)) {
    if (entry.path().extension() == ".png") files.push_back(entry.path().string());
  }
  // Directory order is unspecified; sorting gives the cards the same order on each run.
  std::sort(files.begin(), files.end());
  auto ads = std::make_shared<HouseAds>(engine, std::move(files));
  // One object is registered twice: as the service the game asks for advertisements, and as a
  // system that takes part in the engine's frames.
  engine.services().set<AdsService>(std::static_pointer_cast<AdsService>(ads));
  engine.addSystem(ads);
  return ads;
}

}  // namespace pa
