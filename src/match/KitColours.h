#pragma once
// How alike two kit colours look to a player: the distance of the two colours in CIE Lab, the
// space in which equal steps look like equal changes of colour. The match uses it to send the
// visitors out in their second kit when their shirts are too close to the home side's.
#include "platform/math/Math.h"

namespace pa {

// Distance in CIE Lab (CIE76, sRGB colours, D65 white) of the colours' red, green and blue;
// alpha is ignored. About 2 is the least difference a person sees; black to white is 100.
float colourDistance(const vec4& a, const vec4& b);

// Shirts closer than this read as one colour on figures 60 px tall: navy against royal blue
// is 16 to 26 apart, white against white 2, while sky blue against white (41) still reads apart.
inline constexpr float kKitClashDistance = 30.0f;

inline bool shirtsClash(const vec4& a, const vec4& b) {
  return colourDistance(a, b) < kKitClashDistance;
}

// Whether visitors change from their first shirt into their second against the home shirt:
// only when the first shirts clash, and only into a shirt that stands further from it.
inline bool visitorsChange(const vec4& homeShirt, const vec4& firstShirt, const vec4& secondShirt) {
  return shirtsClash(homeShirt, firstShirt) &&
         colourDistance(homeShirt, secondShirt) > colourDistance(homeShirt, firstShirt);
}

}  // namespace pa
