// The content of the application window: the game screen as its background
// and, for the first five seconds, the splash screen over it. The splash
// shows the splash picture, the logo fading in and the version, swallows
// every tap while it shows, and when it ends lets a restored game's clock
// run on.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "tessel/base/object.h"
#include "tessel/ui/core/frame.h"
#include "tessel/ui/core/panel.h"
#include "tessel/ui/gfx/image_ref.h"

class CGameScreen;
class CTsFrameLabel;

// The logo at its natural size at the frame's top-left corner.
class CSplashLogo : public CTsFrame {
 public:
  explicit CSplashLogo(const CTsFrameProps& props);
  ~CSplashLogo() override = default;

  void DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) override;
  void OnSkipDraw() override;

  CTsImageMember m_logo;
};

// The splash's alphas at e milliseconds after it was built, for the alpha a
// it is drawn with: the logo's own alpha (fading in between 1 and 1.5
// seconds) and the whole splash's (fading out over the last second).
struct SplashAlphas {
  int32_t logo;
  int32_t splash;
};
SplashAlphas ComputeSplashAlphas(uint32_t elapsed, int32_t alpha);

class CSplashScreen : public CTsFrame {
 public:
  static constexpr uint32_t kDurationMs = 5000;

  explicit CSplashScreen(const CTsFrameProps& props);
  ~CSplashScreen() override = default;

  // Releases the splash picture while it is not drawn.
  void OnSkipDraw() override;
  // Sets the children's alphas and draws the picture; once the time is up
  // (or the options skip the splash) it hides itself, asks the root to
  // remove it and lets the stopwatch resume.
  void DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) override;
  // The logo centred, the version at its lower right.
  void LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) override;

  virtual CTsFrameLabel* CreateVersionLabel();
  virtual CSplashLogo* CreateLogo();
  virtual void DrawImage(CTsImage* target, const TsRect& clip, int32_t alpha);

  CTsImageMember m_image;
  CTsFrameLabel* m_version = nullptr;
  CSplashLogo* m_logo = nullptr;
  uint32_t m_startTick = 0;
};

class CGameRootFrame : public CTsFramePanel {
 public:
  // Builds the game screen (which restores the saved state) as the
  // background, then the splash as the only child.
  explicit CGameRootFrame(const CTsFrameProps& props);
  // Deletes the game screen, which stores the game state.
  ~CGameRootFrame() override;

  // Removes a finished splash before drawing.
  void Draw(CTsImage* target, const TsRect& clip, int32_t alpha) override;
  void LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) override;

  virtual CGameScreen* CreateGameScreen();
  virtual CSplashScreen* CreateSplashScreen();

  CGameScreen* GameScreen() const { return m_gameScreen; }
  CSplashScreen* Splash() const { return m_splash; }

  CTsObject m_member;
  bool m_removeSplash = false;
  CGameScreen* m_gameScreen = nullptr;
  CSplashScreen* m_splash = nullptr;
};
