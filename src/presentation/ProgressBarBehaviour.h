#pragma once
// The two possession bars of the match screen: the fill of a canvas widget grows with the
// side's possession count, which the field players write here every frame; 700 counts fill the
// bar (the turbo's charge). The shown width follows the count at `ProgressSpeed` and an
// attached text reads the percentage. Both sides' bars behave alike; only the name of the
// count differs. Once the match's final whistle has blown a bar holds what it shows.
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "platform/core/Component.h"

namespace pa {

class CoreGame;
class Player;
class RectTransform;
class Text;

// Width range of a bar's fill.
struct FillerProperty {
  float MaxWidth = 0.0f;
  float MinWidth = 0.0f;
  FillerProperty(float min, float max) : MaxWidth(max), MinWidth(min) {}
};

// A bar's target, as a fill width.
struct ProgressValue {
  float m_Value = 0.0f;
  float m_MaxValue = 0.0f;
  ProgressValue(float value, float maxValue) : m_Value(value), m_MaxValue(maxValue) {}
};

class PossessionBar : public Component {
 public:
  static constexpr float kCountsPerPercent = 7.0f;  // 700 counts are a full bar

  pa::Player* Player = nullptr;
  RectTransform* m_FillRect = nullptr;
  std::optional<FillerProperty> m_FillerInfo;
  std::optional<ProgressValue> m_Value;
  float TransitoryValue = 0.0f;
  Text* m_AttachedText = nullptr;
  std::int32_t ProgressSpeed = 0;  // width units per second
  bool TriggerOnComplete = false;
  std::vector<std::function<void()>> OnCompleteMethods;
  float m_XOffset = std::numeric_limits<float>::quiet_NaN();
  // The match whose final whistle stops the bar (none: it follows the count all along). The
  // counts go on after the whistle while the teams pose, and a bar filling then reads as a
  // turbo still to come.
  CoreGame* coreGame = nullptr;

  FillerProperty& FillerInfo();
  // The target as a whole percentage (halves to even); 0 while the fill has no width yet.
  float Value();
  void setValue(float percent) { SetFillerSizeAsPercentage(percent); }
  bool isDone();
  bool isPaused();
  float XOffset() const { return m_XOffset; }
  void SetFillerSize(float width);
  void SetFillerSizeAsPercentage(float percent);
  void OnComplete();
  void IncrementValue(float inc);
  void DecrementValue(float dec);

  void onEnable() override;
  void update() override;

 protected:
  virtual float count() const = 0;

 private:
  ProgressValue& target();
  // Whole percentage of `width` of the full width, or nothing while that width is 0.
  std::optional<float> percentOf(float width);
};

class ProgressBarBehaviour : public PossessionBar {
 public:
  float procenty = 0.0f;

 protected:
  float count() const override { return procenty; }
};

class ProgressBarBehaviour1 : public PossessionBar {
 public:
  float procenty1 = 0.0f;

 protected:
  float count() const override { return procenty1; }
};

}  // namespace pa
