// The screen device's image factories, its back-buffer image and presenting.
#include "platform/gfx/game_display.h"
#include "platform/kit/display.h"
#include "tessel/ui/core/screen.h"
#include "tessel/ui/gfx/alpha_image.h"
#include "tessel/ui/gfx/image.h"
#include "tessel/ui/gfx/text_image.h"

// Does not return null: with no display attached, callers share one offscreen context, built on
// the first such call and kept until the program ends.
platform::GameDisplay* TsDrawingContext() {
  if (g_screen.m_display != nullptr) return g_screen.m_display;
  // Before a display is attached, images still draw into each other.
  static platform::GameDisplay offscreen(nullptr);
  return &offscreen;
}

CTsScreen::~CTsScreen() {
  ReleaseBackBufferImage();
}

CTsImage* CTsScreen::CreateTextImage(bool effect) {
  CTsTextImage* image = new CTsTextImage;
  image->m_alpha = 255;
  image->m_effect = effect ? 1 : 0;
  return image;
}

CTsImage* CTsScreen::CreateImage() {
  return new CTsBitmapImage;
}

CTsImage* CTsScreen::CreateAlphaImage() {
  return new CTsAlphaImage;
}

CTsImage* CTsScreen::CreateImageWithMode(bool effect) {
  // The virtual factory is used, so overriding CreateImage also changes what this returns. The
  // screen keeps no pointer to the image.
  CTsImage* image = CreateImage();
  image->m_effect = effect ? 1 : 0;
  return image;
}

CTsImage* CTsScreen::CreateAlphaImageWithMode(bool) {
  return CreateAlphaImage();
}

void CTsScreen::Present() {
  if (m_halDisplay != nullptr) m_halDisplay->Present(nullptr);
  // Presenting may hand out a new back buffer: fetch it again.
  if (m_display != nullptr) m_display->SetRenderTarget(nullptr);
}

void CTsScreen::PresentRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const platform::Rect r{left, top, right, bottom};
  if (m_halDisplay != nullptr) m_halDisplay->SetUpdateRect(&r);
  Present();
}

// Both display pointers are borrowed and only dropped; the image is owned and deleted. Nulling it
// makes a second call harmless, as when the destructor runs after a detach.
void CTsScreen::ReleaseBackBufferImage() {
  m_display = nullptr;
  m_halDisplay = nullptr;
  delete m_backBufferImage;
  m_backBufferImage = nullptr;
}

void CTsScreen::AttachDisplay(platform::GameDisplay* display, platform::Display* halDisplay) {
  if (display == m_display) {
    // A null halDisplay keeps the presenting display already held; a different one replaces it
    // without rebuilding the image.
    if (halDisplay != nullptr) m_halDisplay = halDisplay;
    return;
  }
  // The surface has to be let go first, because the next call deletes the image.
  if (m_backBufferImage != nullptr) m_backBufferImage->ReleaseSurface();
  ReleaseBackBufferImage();
  // Attaching null therefore works as a detach.
  if (display == nullptr) return;
  m_display = display;
  m_halDisplay = halDisplay;
  CTsBitmapImage* image = new CTsBitmapImage;
  image->m_borrowed = 1;
  image->m_backBuffer = 1;
  // m_display is already set here, so a TsDrawingContext call made from now on gets the attached
  // display, not the offscreen one.
  image->ResetBounds();
  m_backBufferImage = image;
}
