// The on-screen keyboard: 40 keys in four layouts (lower case, upper case and
// two pages of punctuation). A tapped key writes g_keyState as a hardware key
// would and hands it to the keyboard's parent, so that whatever listens to
// keys there (an editing text box above all) receives it.
//
// A key held down repeats: the press arms the stylus auto-repeat, and every
// repeated press delivers the key again while the stylus stays on it. A tap
// delivers once, on the up; the up that ends a press that has repeated
// delivers nothing more.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "tessel/base/event.h"
#include "tessel/base/ts_string.h"
#include "tessel/ui/core/frame.h"
#include "tessel/ui/gfx/text_painter.h"
#include "tessel/ui/widgets/button.h"

class CTsFrameKeyboard : public CTsFrame {
 public:
  static constexpr int kRows = 4;
  static constexpr int kColumns = 10;
  static constexpr int kKeys = kRows * kColumns;
  static constexpr int kLayouts = 4;
  // Stylus auto-repeat of a held key, in frames.
  static constexpr int32_t kRepeatDelay = 20;
  static constexpr int32_t kRepeatInterval = 2;

  explicit CTsFrameKeyboard(const CTsFrameProps& props);
  ~CTsFrameKeyboard() override = default;

  // Four rows.
  int32_t GetHeight() const override;
  // Lets the key pictures unload while the keyboard is hidden.
  void OnSkipDraw() override;
  void DrawSelf(CTsImage* target, const TsRect& clip, int32_t alpha) override;
  // Four rows of ten from the bottom up when at least as wide as high;
  // otherwise turned a quarter turn, rows becoming columns from the right.
  void LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) override;

  // The Clicked handlers of the keys.
  virtual int OnKey(const CTsEventArgs& args);
  virtual int OnBackspace(const CTsEventArgs& args);
  virtual int OnEnter(const CTsEventArgs& args);
  virtual int OnNextLayout(const CTsEventArgs& args);
  virtual int OnSpace(const CTsEventArgs& args);
  virtual void CreateKeys();
  // Every key's caption becomes its character of the current layout.
  virtual void Relabel();

  // Row 0 is the bottom row, column 0 the left one.
  CTsFrameImageButton* Key(int row, int column) const { return m_keys[4 * column + row]; }

  CTsKeyboardSkin m_skin;
  int32_t m_rowHeight = 0;
  CTsEventHandler* m_keyHandler = nullptr;
  CTsEventHandler* m_backspaceHandler = nullptr;
  CTsEventHandler* m_enterHandler = nullptr;
  CTsEventHandler* m_nextLayoutHandler = nullptr;
  CTsEventHandler* m_spaceHandler = nullptr;
  // By column: the key in row i and column j at 4 * j + i.
  CTsFrameImageButton* m_keys[kKeys] = {};
  CTsFrameImageButton* m_nextLayoutKey = nullptr;
  CTsFrameImageButton* m_spaceKey = nullptr;
  CTsFrameImageButton* m_enterKey = nullptr;
  CTsFrameImageButton* m_backspaceKey = nullptr;
  // Character k belongs to the key in row k / 10 and column k % 10.
  CTsString m_layouts[kLayouts];
  int32_t m_layout = 0;

 private:
  enum class Meaning { kCharacter, kEnter, kBackspace };

  // The Pressed handler of every key: arms the repeat and delivers the
  // repeated presses.
  int OnKeyPressed(const CTsEventArgs& args);
  // What the key does, for a tap and for a repeat alike.
  void Act(CTsFrameImageButton* key);
  // Types the first character of the key's caption.
  void TypeKey(CTsFrameImageButton* key);
  void NextLayout();
  // Writes the key state for one key, hands it to the parent and clears it
  // again.
  void Deliver(Meaning meaning, int32_t character);
  // True when the click ends a press that has already acted by repeating.
  bool ClickAlreadyActed(const CTsEventArgs& args);

  CTsEventHandler* m_pressHandler = nullptr;
  // The key whose current press has repeated.
  CTsFrameImageButton* m_repeatedKey = nullptr;
};
