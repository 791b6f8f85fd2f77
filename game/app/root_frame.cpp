/*
 * Builds the game screen with the splash over it and runs the splash as an animation driven by
 * time. Each draw of the splash measures the time since it was built, turns it into alphas and
 * sets them on the logo and the version label. When the time is up or the splash is skipped, it
 * hides itself and raises m_removeSplash on the root, which deletes it at its next Draw. The game
 * screen is the panel's background, not a child, and the root's destructor deletes it.
 */
#include "game/app/root_frame.h"

#include "game/app/game_screen.h"
#include "game/resources/game_resources.h"
#include "model/options.h"
#include "platform/os/clock.h"
#include "tessel/base/stopwatch.h"
#include "tessel/ui/core/screen.h"
#include "tessel/ui/widgets/label.h"

namespace {

constexpr uint32_t kVersionColour = 0xFFFFFF;

// Used for the logo, so that a tap on it falls through to the splash beneath.
CTsFrameProps ClickThroughProps() {
  CTsFrameProps props;
  props.m_clickThrough = true;
  return props;
}

}  // namespace

CSplashLogo::CSplashLogo(const CTsFrameProps& props) : CTsFrame(props) {
  if (g_gameResources != nullptr) m_logo.m_handle.Assign(g_gameResources->m_splashTitle.m_handle);
}

void CSplashLogo::DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) {
  CTsImage* logo = m_logo.m_handle.GetImage();
  if (logo == nullptr) return;
  logo->Blit(clip, alpha, 0, 0, logo->GetWidth(), logo->GetHeight(), m_bounds.left, m_bounds.top, target);
}

void CSplashLogo::OnSkipDraw() {
  m_logo.m_handle.Release();
}

// At 1250 ms the logo gets 255 * 250 * 0.002 = 127.5, cut to 127; at 4500 ms, drawn with alpha
// 255, the splash gets 255 * 500 * 0.001, again 127. From kDurationMs on, the time left is set to
// zero because the unsigned subtraction would wrap to a huge value.
SplashAlphas ComputeSplashAlphas(uint32_t elapsed, int32_t alpha) {
  SplashAlphas out{0, alpha};
  if (elapsed > 1500) {
    out.logo = 255;
  } else if (elapsed > 1000) {
    out.logo = static_cast<int32_t>(255.0 * (elapsed - 1000) * 0.002);
  }
  if (elapsed > 4000) {
    const double left =
        elapsed >= CSplashScreen::kDurationMs ? 0.0 : double(CSplashScreen::kDurationMs - elapsed);
    out.splash = static_cast<int32_t>(alpha * left * 0.001);
  }
  return out;
}

CSplashScreen::CSplashScreen(const CTsFrameProps& props) : CTsFrame(props) {
  if (g_gameResources != nullptr) m_image.m_handle.Assign(g_gameResources->m_splashLogo.m_handle);
  m_logo = CreateLogo();
  m_version = CreateVersionLabel();
  m_startTick = platform::GetTickCount();
}

CSplashLogo* CSplashScreen::CreateLogo() {
  auto* logo = new CSplashLogo(ClickThroughProps());
  AddChild(logo);
  return logo;
}

CTsFrameLabel* CSplashScreen::CreateVersionLabel() {
  CTsLabelProps props;
  props.m_text.Assign(u"V2.00");
  auto* label = new CTsFrameLabel(props);
  label->m_skin.m_painter.SetColour(kVersionColour);
  AddChild(label);
  return label;
}

void CSplashScreen::OnSkipDraw() {
  m_image.m_handle.Release();
}

void CSplashScreen::LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  CTsFrame::LayoutMessageBox(left, top, right, bottom);
  const int32_t S = g_screen.m_metrics.m_hiRes ? 2 : 1;
  int32_t w = 0, h = 0;
  if (m_logo != nullptr) {
    if (CTsImage* picture = m_logo->m_logo.m_handle.GetImage()) {
      w = picture->GetWidth();
      h = picture->GetHeight();
    }
    const int32_t x = left + (right - left - w) / 2;
    const int32_t y = top + (bottom - top - h) / 2;
    m_logo->SetBounds(x, y, x + w, y + h);
    // The offsets double with S on a high-resolution screen. With S = 1 and a logo of 200 by 180,
    // the label spans x + 140 to x + 200 and y + 130 to y + 160.
    if (m_version != nullptr) m_version->SetBounds(x + w - 60 * S, y + 130 * S, x + w, y + h - 20 * S);
  }
}

void CSplashScreen::DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) {
  // Unsigned subtraction keeps the elapsed time right when the tick counter wraps.
  const uint32_t elapsed = platform::GetTickCount() - m_startTick;
  SplashAlphas alphas = ComputeSplashAlphas(elapsed, alpha);
  if (elapsed >= kDurationMs || g_skipSplash) {
    SetVisible(false);
    // A skipped splash may still have its full alpha here; zero keeps the picture from being drawn
    // once more.
    alphas.splash = 0;
    // The splash only asks to be removed: deleting it here would destroy the frame while its own
    // DrawSelf is still using its members.
    if (auto* root = dynamic_cast<CGameRootFrame*>(GetParent())) root->m_removeSplash = true;
    g_stopwatch.m_running = g_stopwatch.m_resume;
  }
  const int32_t children = TsCombineAlpha(alphas.logo, alphas.splash);
  if (m_logo != nullptr) m_logo->Props()->m_alpha = children;
  if (m_version != nullptr) m_version->Props()->m_alpha = children;
  DrawImage(target, clip, alphas.splash);
}

void CSplashScreen::DrawImage(CTsImage* target, const TsRect& clip, int32_t alpha) {
  if (alpha <= 0) return;
  CTsImage* picture = m_image.m_handle.GetImage();
  if (picture == nullptr) return;
  picture->Blit(clip, alpha, 0, 0, picture->GetWidth(), picture->GetHeight(), m_bounds.left, m_bounds.top,
                target);
}

CGameRootFrame::CGameRootFrame(const CTsFrameProps& props) : CTsFramePanel(props) {
  m_gameScreen = CreateGameScreen();
  m_splash = CreateSplashScreen();
  Invalidate();
}

CGameRootFrame::~CGameRootFrame() {
  if (m_gameScreen != nullptr) {
    // The panel lets go of its background first, so it is not left pointing at a deleted screen.
    ClearBackground();
    delete m_gameScreen;
    m_gameScreen = nullptr;
  }
}

CGameScreen* CGameRootFrame::CreateGameScreen() {
  CTsFrameProps props;
  props.m_clickThrough = true;
  props.m_hasMessageBox = true;
  auto* screen = new CGameScreen(props);
  screen->SetParent(this);
  SetBackground(screen);
  return screen;
}

CSplashScreen* CGameRootFrame::CreateSplashScreen() {
  CTsFrameProps props;
  props.m_alwaysUpdate = true;
  auto* splash = new CSplashScreen(props);
  AddChild(splash);
  return splash;
}

void CGameRootFrame::LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // The game screen, as the background, follows through SetBounds.
  if (m_splash != nullptr) m_splash->SetBounds(left, top, right, bottom);
}

void CGameRootFrame::Draw(CTsImage* target, const TsRect& clip, int32_t alpha) {
  if (m_removeSplash) {
    // Done before the base class draws, so that drawing does not reach the deleted splash.
    if (m_splash != nullptr) DeleteChild(m_splash);
    m_splash = nullptr;
    m_removeSplash = false;
  }
  CTsFramePanel::Draw(target, clip, alpha);
}
