// System services of the kit: metrics and message boxes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;

// 0: the screen width, 1: the screen height, from the device settings; 0 for
// any other index.
int GetSystemMetrics(int index);

class WindowBackend;
using WindowHandle = WindowBackend*;

constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1;

// Shows SDL's message box when a desktop is there, otherwise writes the box
// to standard error. Every box is also recorded. Returns IDOK.
int MessageBox(WindowHandle window, std::u16string_view text, std::u16string_view caption, unsigned type);

struct MessageBoxRecord {
  std::u16string caption;
  std::u16string text;
  unsigned type = 0;
};
std::vector<MessageBoxRecord> MessageBoxLog();
void ClearMessageBoxLog();

}  // namespace platform
