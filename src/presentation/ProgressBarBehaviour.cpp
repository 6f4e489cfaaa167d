/*
 * Turns a side's count into a target width, then walks the shown width toward it and writes that
 * to the fill rectangle. The target lives in m_Value and the shown width in TransitoryValue, both
 * in width units; percentages are derived from widths through FillerInfo. onEnable has to measure
 * the full width before SetFillerSize first resizes the fill.
 */
#include "presentation/ProgressBarBehaviour.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "match/CoreGame.h"
#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace pa {

namespace {
// A widget's width when it does not stretch with its parent; 0 when it does, as its width is
// only known once the canvas is laid out.
float widthOf(const RectTransform* rt) {
  if (!rt) return 0.0f;
  return rt->anchorMin.x == rt->anchorMax.x ? rt->sizeDelta.x : 0.0f;
}
}  // namespace

FillerProperty& PossessionBar::FillerInfo() {
  // Measured once and kept, because SetFillerSize later overwrites the same sizeDelta this reads.
  if (!m_FillerInfo) m_FillerInfo.emplace(0.0f, widthOf(m_FillRect));
  return *m_FillerInfo;
}

ProgressValue& PossessionBar::target() {
  if (!m_Value) m_Value.emplace(0.0f, FillerInfo().MaxWidth);
  return *m_Value;
}

std::optional<float> PossessionBar::percentOf(float width) {
  const float max = FillerInfo().MaxWidth;
  if (max == 0.0f) return std::nullopt;
  const float p = std::nearbyint(width / max * 100.0f);  // the default rounding: halves to even
  if (!std::isfinite(p)) return std::nullopt;
  return p;
}

float PossessionBar::Value() {
  return percentOf(target().m_Value).value_or(0.0f);
}

bool PossessionBar::isDone() {
  return target().m_Value == FillerInfo().MaxWidth;
}

bool PossessionBar::isPaused() {
  return TransitoryValue == target().m_Value;
}

void PossessionBar::SetFillerSizeAsPercentage(float percent) {
  if (!std::isfinite(percent)) percent = 0.0f;
  for (;;) {
    target().m_Value = percent * FillerInfo().MaxWidth / 100.0f;
    // Value reads back the target just stored; outside 0 to 100 the loop stores the nearer limit
    // and checks again.
    const float v = Value();
    if (v < 0.0f) {
      percent = 0.0f;
    } else if (v > 100.0f) {
      percent = 100.0f;
    } else {
      return;
    }
  }
}

void PossessionBar::SetFillerSize(float width) {
  if (m_AttachedText) {
    if (auto p = percentOf(width)) m_AttachedText->text = std::to_string(static_cast<int>(*p)) + " %";
  }
  if (!m_FillRect) return;
  // Against the parent's left edge, inset by the offset.
  RectTransform& r = *m_FillRect;
  r.anchorMin.x = r.anchorMax.x = 0.0f;
  r.pivot.x = 0.0f;
  r.anchoredPosition.x = std::isfinite(m_XOffset) ? m_XOffset : 0.0f;
  r.sizeDelta.x = width;
}

void PossessionBar::OnComplete() {
  for (auto& f : OnCompleteMethods) {
    if (f) f();
  }
}

void PossessionBar::IncrementValue(float inc) {
  SetFillerSizeAsPercentage(Value() + inc);
  if (Value() > 100.0f) SetFillerSizeAsPercentage(100.0f);
}

void PossessionBar::DecrementValue(float dec) {
  SetFillerSizeAsPercentage(Value() - dec);
  if (Value() < 0.0f) SetFillerSizeAsPercentage(0.0f);
}

void PossessionBar::onEnable() {
  m_Value.emplace(0.0f, FillerInfo().MaxWidth);
  // Half the spare width centres the fill: a 190-wide fill in a 200-wide widget gets an inset of
  // 5.
  m_XOffset = (widthOf(getComponent<RectTransform>()) - widthOf(m_FillRect)) * 0.5f;
  SetFillerSize(0.0f);
}

void PossessionBar::update() {
  if (coreGame && coreGame->gwizdeklicznik >= 1.0f) return;  // the final whistle has blown
  // With a full width of 200, 350 counts are 50 percent and a target of 100.
  SetFillerSizeAsPercentage(count() / kCountsPerPercent);
  const float goal = target().m_Value;
  if (TransitoryValue == goal) return;
  const float step = time().deltaTime() * static_cast<float>(ProgressSpeed);
  // Min and max stop the step at the goal, so a long frame cannot swing past it and back.
  TransitoryValue =
      goal > TransitoryValue ? std::min(TransitoryValue + step, goal) : std::max(TransitoryValue - step, goal);
  TransitoryValue = std::clamp(TransitoryValue, 0.0f, std::max(0.0f, FillerInfo().MaxWidth));
  SetFillerSize(TransitoryValue);
  // Runs on the frame of arrival; the equality return above skips the frames after it until the
  // target moves.
  if (TriggerOnComplete && TransitoryValue == goal && isDone()) OnComplete();
}

}  // namespace pa
