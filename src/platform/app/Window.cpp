#include "platform/app/Window.h"

#include <SDL.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <string_view>

#include "platform/app/WindowPlacement.h"
#include "platform/input/Bindings.h"
#include "platform/input/DeviceInput.h"
#include "platform/input/LiveBindings.h"
#include "platform/input/internal/SdlDevices.h"
#include "platform/render/ImageIO.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/resources/Resources.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Gui.h"

namespace pa {

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFallbackHz = 60;  // pacing when the display does not tell its refresh
// The desktop entry's id (pitch-arcade.desktop) and the window's picture among the assets.
constexpr const char* kDesktopId = "pitch-arcade";
constexpr const char* kWindowIcon = "Icons/window.png";
// Longest wait for an offscreen frame to be drawn: a frame takes milliseconds; a stuck driver
// must not hang the game.
constexpr GLuint64 kFrameWaitNs = 2'000'000'000;
PixelRect pixelRect(const SDL_Rect& r) {
  return {r.x, r.y, r.w, r.h};
}

class SdlWindow : public WindowSystem {
 public:
  SdlWindow(Engine& engine, bool offscreen, bool windowed)
      : engine_(engine), offscreen_(offscreen), windowed_(windowed), devices_(engine.input()) {}

  ~SdlWindow() override {
    Screen::of(engine_).setWindowAttached(false);
    sdlDevices_.reset();
    if (context_) {
      SDL_GL_MakeCurrent(window_, context_);
      if (lastFrame_) glDeleteSync(lastFrame_);
      renderer_.reset();
      SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    if (subsystems_) SDL_QuitSubSystem(subsystems_);
  }

  bool open(const AppOptions& o, std::string& error) {
    if (offscreen_) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // A cabinet's encoder must keep counting coins when another window has the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Mesa's software rasteriser starts a thread a core. At our picture sizes more than four
    // spend longer handing work to each other than drawing: a match picture takes as long
    // with four as with fifteen, and an idle title costs a third less. A value the person set
    // stands; other GL drivers do not read it.
    SDL_setenv("LP_NUM_THREADS", "4", 0);
    // The window's class (X11) and app id (Wayland) are the desktop entry's id, so a desktop
    // matches the window to the menu's entry and its icon; SDL reads them as video starts.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", kDesktopId, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", kDesktopId, 0);
    const Uint32 wanted = SDL_INIT_VIDEO | (offscreen_ ? 0u : SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK);
    if (SDL_InitSubSystem(wanted) != 0) {
      error = SDL_GetError();
      return false;
    }
    subsystems_ = wanted;
    // With no display SDL falls back on a driver that shows nothing: a game played there,
    // unasked, is a game nobody sees. Asked for by name (SDL_VIDEODRIVER), it is a test's.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (!offscreen_ && driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
        !(asked && *asked)) {
      error = "SDL found no display; DISPLAY and WAYLAND_DISPLAY are not set";
      return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (offscreen_) flags |= SDL_WINDOW_HIDDEN;
    SettingsStore& store = engine_.settings();
    const bool full = !o.windowed && !offscreen_ && store.getString(kFullscreenKey, "on") != "off";
    if (full) flags |= SDL_WINDOW_FULLSCREEN;
    // The size a person last gave the window (the store's values are checked at start), no
    // larger than the screen it opens on.
    int w = offscreen_ ? kWidth : store.getInt(kWindowWidthKey, kWidth);
    int h = offscreen_ ? kHeight : store.getInt(kWindowHeightKey, kHeight);
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (SDL_Rect usable; !offscreen_ && !full && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
      const PixelRect r = fitInside(w, h, pixelRect(usable), guessBorders(w, h, pixelRect(usable)));
      x = r.x, y = r.y, w = r.w, h = r.h;
    }
    window_ = SDL_CreateWindow("Pitch Arcade", x, y, w, h, flags);
    if (!window_) {
      error = SDL_GetError();
      return false;
    }
    if (!offscreen_) setIcon();
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
      return false;
    }
    // Without vsync the frames are paced to the display's refresh (60 a second when it is not
    // known) so the title does not spin a core; an offscreen surface is never paced.
    if (SDL_GL_SetSwapInterval(1) != 0) {
      engine_.log().debug(std::string("no vsync: ") + SDL_GetError());
      if (!offscreen_) {
        SDL_DisplayMode mode;
        const int hz =
            SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 ? mode.refresh_rate : 0;
        framePeriod_ = 1.0 / (hz > 0 ? hz : kFallbackHz);
      }
    }
    renderer_ = std::make_unique<Renderer>();
    if (!renderer_->init(error)) return false;
    Screen& screen = Screen::of(engine_);
    screen.setWindowAttached(true);
    screen.setFullScreenFlag(full);
    updateSize();
    if (!offscreen_) {
      std::vector<std::string> errors;
      // Key names are SDL's: only SDL, once video is up, can tell a typo from a key.
      auto knownKey = [](std::string_view name) {
        return SDL_GetKeyFromName(std::string(name).c_str()) != SDLK_UNKNOWN;
      };
      LiveBindings& live = LiveBindings::of(engine_);
      live.setPadsSwapped(engine_.settings().getString(kPadSidesKey, "normal") == "swapped");
      const std::string path = bindingsFilePath();
      live.replace(loadBindings(path, live.defaults(), errors, knownKey));
      devices_.setBindings(live.bindings());
      bindingsGeneration_ = live.generation();
      if (const std::string line = bindingsReport(path, errors); !line.empty()) engine_.log().debug(line);
      sdlDevices_ = std::make_unique<SdlDevices>(devices_, engine_.log(), &live,
                                                 engine_.settings().getString(kCabinetKey, "off") == "on");
    }
    presenting_ = !offscreen_;
    // The swap of an offscreen surface (an EGL pbuffer) does nothing: it neither hands the
    // frame to the driver nor waits for an earlier one, so frames queue up without bound
    // whenever the game outruns a software rasteriser. Such a surface keeps one in flight.
    limitFramesInFlight_ = offscreen_ || (driver && std::string_view(driver) == "offscreen");
    return true;
  }

  // The window's own icon (_NET_WM_ICON on X11), for a desktop that shows it before or
  // without the desktop entry's. A missing picture costs only the icon.
  void setIcon() {
    std::string error;
    const auto icon = loadImage(assetDirectory() + "/" + kWindowIcon, error);
    if (!icon) {
      engine_.log().debug("no window icon: " + error);
      return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon->rgba.data(), icon->width, icon->height, 32,
                                                              icon->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
      engine_.log().debug(std::string("no window icon: ") + SDL_GetError());
      return;
    }
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
  }

  void beginFrame(float) override {
    ++ticksSincePicture_;
    Screen& screen = Screen::of(engine_);
    if (auto r = screen.takeResolutionRequest()) applyResolution(*r);
    if (sdlDevices_) {
      // A screen rebound a control: held keys are let go so none stays pressed under its old name.
      const LiveBindings& live = LiveBindings::of(engine_);
      if (live.generation() != bindingsGeneration_) {
        devices_.releaseKeyboard();
        devices_.setBindings(live.bindings());
        bindingsGeneration_ = live.generation();
      }
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
  }

  void beginGui(Scene&) override { Gui::of(engine_).begin(width_, height_); }

  // The scene, the canvases and the GUI pass go out together once the pass has ended; a
  // picture the same as the one on screen is neither drawn nor swapped, unless the window
  // lost it (exposed, resized) or every frame is wanted. A scene that asks for fewer pictures
  // than ticks gets the next one once enough ticks have passed since the last.
  void endGui(Scene& scene) override {
    Gui& gui = Gui::of(engine_);
    gui.end();
    if (!presenting_ || !engine_.drawing()) return;
    const int ticksPerPicture = std::max(1, scene.system<RenderSettings>().ticksPerPicture);
    if (ticksSincePicture_ < ticksPerPicture && !redraw_ && !redrawEveryFrame_) return;
    SDL_GL_MakeCurrent(window_, context_);
    const bool changed = renderer_->prepareFrame(scene, gui, width_, height_);
    if (!changed && !redraw_ && !redrawEveryFrame_) return;
    renderer_->drawFrame(width_, height_);
    redraw_ = false;
    swapDue_ = true;
    ticksSincePicture_ = 0;
  }

  void endFrame() override {
    if (auto shot = Screen::of(engine_).takeScreenshotRequest()) {
      std::string error;
      if (!saveScreenshot(shot->path, shot->superSize, error)) engine_.log().debug("screenshot: " + error);
    }
    if (!swapDue_) return;
    swapDue_ = false;
    SDL_GL_SwapWindow(window_);
    if (limitFramesInFlight_) waitForLastFrame();
    if (framePeriod_ > 0.0) pace();
  }

  std::vector<std::uint8_t> capture(int superSize, int& width, int& height) override {
    std::string error;
    auto pixels = capture(superSize, width, height, error);
    if (pixels.empty()) engine_.log().debug("capture: " + error);
    return pixels;
  }

  bool saveScreenshot(const std::string& path, int superSize, std::string& error) override {
    int w = 0, h = 0;
    const auto pixels = capture(std::max(1, superSize), w, h, error);
    if (pixels.empty()) {
      error = "cannot save '" + path + "': " + error;
      return false;
    }
    if (!savePng(path, w, h, pixels, error)) return false;
    if (engine_.events().active()) engine_.events().emit("screenshot", {{"path", path}});
    return true;
  }

  Renderer& renderer() override { return *renderer_; }
  void setPresenting(bool present) override {
    redraw_ = redraw_ || (present && !presenting_);
    presenting_ = present;
  }
  void setRedrawEveryFrame(bool every) override { redrawEveryFrame_ = every; }
  void finish() override { renderer_->finish(); }

 private:
  std::vector<std::uint8_t> capture(int superSize, int& width, int& height, std::string& error) {
    SDL_GL_MakeCurrent(window_, context_);
    width = width_ * superSize;
    height = height_ * superSize;
    return renderer_->capture(engine_.scene(), Gui::of(engine_), width, height, static_cast<float>(superSize), error);
  }

  // Waits until the frame before this one is drawn, then fences this one and hands it over.
  void waitForLastFrame() {
    if (lastFrame_) {
      glClientWaitSync(lastFrame_, GL_SYNC_FLUSH_COMMANDS_BIT, kFrameWaitNs);
      glDeleteSync(lastFrame_);
    }
    lastFrame_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
  }

  // Sleeps out what is left of this frame's share of the display's refresh.
  void pace() {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 now = SDL_GetPerformanceCounter();
    if (lastPresent_ != 0) {
      const double spent = static_cast<double>(now - lastPresent_) / frequency;
      if (spent < framePeriod_) SDL_Delay(static_cast<Uint32>((framePeriod_ - spent) * 1000.0));
    }
    lastPresent_ = SDL_GetPerformanceCounter();
  }

  void updateSize() {
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    pointScale_ = ww > 0 ? static_cast<float>(width_) / static_cast<float>(ww) : 1.0f;
    Screen::of(engine_).setDrawableSize(width_, height_);
  }

  // A person's choice stands over a scene's request: "Fullscreen" as OPTIONS keeps it, and a
  // window of the size they last gave it. --windowed stands over both.
  void applyResolution(Screen::ResolutionRequest r) {
    if (!offscreen_) {
      const SettingsStore& store = engine_.settings();
      if (store.hasKey(kFullscreenKey)) r.fullScreen = store.getString(kFullscreenKey, "on") != "off";
      if (!r.fullScreen && store.hasKey(kWindowWidthKey) && store.hasKey(kWindowHeightKey)) {
        r.width = store.getInt(kWindowWidthKey, kWidth);
        r.height = store.getInt(kWindowHeightKey, kHeight);
      }
    }
    if (windowed_) r.fullScreen = false;
    if (offscreen_) {
      SDL_SetWindowSize(window_, r.width, r.height);
    } else if (r.fullScreen) {
      const int display = SDL_GetWindowDisplayIndex(window_);
      SDL_DisplayMode mode{SDL_PIXELFORMAT_UNKNOWN, r.width, r.height, 0, nullptr};
      SDL_DisplayMode closest;
      int w = r.width, h = r.height;
      if (SDL_GetClosestDisplayMode(display, &mode, &closest)) {
        SDL_SetWindowDisplayMode(window_, &closest);
        w = closest.w;
        h = closest.h;
      }
      // The window itself takes the mode's size at the screen's corner first: on an X server
      // with no window manager nobody else resizes it, and a window of another size would
      // show a cut-off picture.
      if (SDL_Rect bounds; SDL_GetDisplayBounds(display, &bounds) == 0)
        SDL_SetWindowPosition(window_, bounds.x, bounds.y);
      SDL_SetWindowSize(window_, w, h);
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN);
    } else {
      SDL_SetWindowFullscreen(window_, 0);
      placeWindow(r.width, r.height);
    }
    Screen::of(engine_).setFullScreenFlag(r.fullScreen && !offscreen_);
    updateSize();
  }

  // Sized and placed so that the window and its frame stay on the screen it is on.
  void placeWindow(int w, int h) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &usable) != 0) {
      SDL_SetWindowSize(window_, w, h);
      return;
    }
    Borders b;
    if (SDL_GetWindowBordersSize(window_, &b.top, &b.left, &b.bottom, &b.right) != 0)
      b = guessBorders(w, h, pixelRect(usable));
    const PixelRect r = fitInside(w, h, pixelRect(usable), b);
    SDL_SetWindowSize(window_, r.w, r.h);
    SDL_SetWindowPosition(window_, r.x, r.y);
  }

  void handle(const SDL_Event& e) {
    CanvasSystem& canvas = engine_.scene().system<CanvasSystem>();
    switch (e.type) {
      case SDL_QUIT:
        engine_.requestQuit();
        return;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) updateSize();
        if (e.window.event == SDL_WINDOWEVENT_RESIZED && !Screen::of(engine_).fullScreen() && !offscreen_) {
          engine_.settings().setInt(kWindowWidthKey, e.window.data1);
          engine_.settings().setInt(kWindowHeightKey, e.window.data2);
        }
        // The window system may have dropped the picture on screen: the next frame draws it.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED) {
          redraw_ = true;
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) devices_.releaseKeyboard();
        return;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return;  // fingers arrive as touches too
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        const int index = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        engine_.input().setButton("mouse " + std::to_string(index), down, Input::Touch);
        if (index != 0) return;
        const vec2 p{e.button.x * pointScale_, e.button.y * pointScale_};
        down ? canvas.pointerDown(CanvasSystem::kMousePointer, p) : canvas.pointerUp(CanvasSystem::kMousePointer, p);
        return;
      }
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return;
        canvas.pointerMove(CanvasSystem::kMousePointer, {e.motion.x * pointScale_, e.motion.y * pointScale_});
        return;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        const vec2 p{e.tfinger.x * static_cast<float>(width_), e.tfinger.y * static_cast<float>(height_)};
        const auto id = static_cast<std::int64_t>(e.tfinger.fingerId & 0x7fffffffffffffffLL);
        if (e.type == SDL_FINGERDOWN) {
          engine_.input().noteTouch();
          canvas.pointerDown(id, p);
        }
        if (e.type == SDL_FINGERUP) canvas.pointerUp(id, p);
        if (e.type == SDL_FINGERMOTION) canvas.pointerMove(id, p);
        return;
      }
      default:
        if (sdlDevices_) sdlDevices_->handle(e);
    }
  }

  Engine& engine_;
  bool offscreen_;
  bool windowed_;
  bool presenting_ = true;
  Uint32 subsystems_ = 0;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  DeviceInput devices_;
  std::unique_ptr<SdlDevices> sdlDevices_;
  int width_ = kWidth;
  int height_ = kHeight;
  float pointScale_ = 1.0f;
  bool limitFramesInFlight_ = false;
  int ticksSincePicture_ = 1 << 20;  // ticks begun since the last picture drawn
  bool redraw_ = true;               // draw the next frame even if its picture is the same
  bool redrawEveryFrame_ = false;    // benchmarks time every frame
  bool swapDue_ = false;             // this tick drew a picture to show
  GLsync lastFrame_ = nullptr;       // fence after the frame handed over last
  double framePeriod_ = 0.0;         // seconds; 0: vsync (or offscreen) paces the frames
  Uint64 lastPresent_ = 0;
  std::uint64_t bindingsGeneration_ = 0;
};

}  // namespace

std::shared_ptr<WindowSystem> openWindow(Engine& engine, const AppOptions& options, std::string& error) {
  auto w = std::make_shared<SdlWindow>(engine, options.headless, options.windowed);
  if (!w->open(options, error)) return nullptr;
  return w;
}

}  // namespace pa
