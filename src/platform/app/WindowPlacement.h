#pragma once
// Where a game window goes on a screen: its size and place so that the window and the frame a
// window manager draws around it stay inside the screen's usable area, centred there.
namespace pa {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

struct Borders {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Room kept for a window manager's frame while its real borders are not known, when the
// window would not fit without it.
inline constexpr int kFrameAllowanceX = 16;
inline constexpr int kFrameAllowanceY = 48;

// Borders not known (not shown yet, or no window manager at all): none for a window that fits
// as it is, room for a frame for one that does not.
Borders guessBorders(int w, int h, const PixelRect& usable);
// A window of w x h, made smaller where it must, whose frame `b` fits inside `usable`.
PixelRect fitInside(int w, int h, const PixelRect& usable, const Borders& b);

}  // namespace pa
