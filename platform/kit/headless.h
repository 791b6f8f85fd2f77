// The headless backend: a window that exists only in memory. Input comes
// from a scripted queue, presents are counted and the last screen is kept.
// Like the real window it answers requests to raise itself (counted).
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "platform/kit/backend.h"

namespace platform {

class HeadlessBackend : public WindowBackend {
 public:
  HeadlessBackend();
  ~HeadlessBackend() override;

  bool CreateWindow(std::u16string_view title, int width, int height) override;
  void DestroyWindow() override;
  bool HasWindow() const override { return hasWindow_; }
  int ScreenWidth() const override { return width_; }
  int ScreenHeight() const override { return height_; }
  bool PeekMessage(Message* out) override;
  void PostMessage(const Message& message) override;
  bool Present(const Surface& backBuffer, const Rect& rect, int orientation) override;
  void SetTitle(std::u16string_view title) override { title_ = title; }
  void ShowWindow(int command) override;
  void SetIcon(const RgbaImage& icon) override { icon_ = icon; }
  void BringToFront() override { ++raises_; }
  bool ShowMessageBox(std::u16string_view, std::u16string_view, unsigned) override { return false; }

  // What a test looks at.
  int PresentCount() const { return presents_; }
  // The screen as last presented (screen pixels, after turning); null before
  // the first present.
  const Surface* Screen() const { return screen_.get(); }
  Rect LastPresentRect() const { return lastRect_; }
  const std::u16string& Title() const { return title_; }
  int LastShowCommand() const { return showCommand_; }
  const RgbaImage& Icon() const { return icon_; }
  int RaiseCount() const { return raises_; }
  bool CreateFails = false;  // makes the next CreateWindow fail
  size_t PendingMessages() const { return queue_.size(); }

 private:
  bool hasWindow_ = false;
  int width_ = 0;
  int height_ = 0;
  std::deque<Message> queue_;
  std::unique_ptr<Surface> screen_;
  Rect lastRect_;
  int presents_ = 0;
  std::u16string title_;
  int showCommand_ = SW_SHOW;
  RgbaImage icon_;
  int raises_ = 0;
};

}  // namespace platform
