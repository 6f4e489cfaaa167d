#pragma once
// A canvas text in DejaVu Sans: size in reference pixels, colour, alignment inside the
// widget's rectangle. Lines wrap at the rectangle's width.
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace pa {

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
};

}  // namespace pa
