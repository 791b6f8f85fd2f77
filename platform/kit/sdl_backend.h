// The SDL2 backend: a real window showing the back buffer scaled by the
// device's window scale. The left mouse button is the stylus, the keyboard
// gives the hardware keys (as virtual key codes), window focus is activation.
#pragma once

#include <memory>

#include "platform/kit/backend.h"

namespace platform {

class SdlBackend : public WindowBackend {
 public:
  SdlBackend();
  ~SdlBackend() override;

  bool CreateWindow(std::u16string_view title, int width, int height) override;
  void DestroyWindow() override;
  bool HasWindow() const override;
  int ScreenWidth() const override;
  int ScreenHeight() const override;
  bool PeekMessage(Message* out) override;
  void PostMessage(const Message& message) override;
  bool Present(const Surface& backBuffer, const Rect& rect, int orientation) override;
  void SetTitle(std::u16string_view title) override;
  void ShowWindow(int command) override;
  void SetIcon(const RgbaImage& icon) override;
  void BringToFront() override;
  bool ShowMessageBox(std::u16string_view caption, std::u16string_view text, unsigned type) override;

  // The window scale in use (screen pixel to window pixels).
  int Scale() const;
  // The SDL window id, for tests that look for the window from outside.
  uint32_t WindowId() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The window scale when none is asked for: the largest whole number at which
// a width x height screen fits a desktop of deskWidth x deskHeight, at least 1.
int WindowScaleToFit(int width, int height, int deskWidth, int deskHeight);

// The virtual key code of an SDL key (0 for keys the handheld does not have).
int VirtualKeyFromSdl(int sdlKeycode);

}  // namespace platform
