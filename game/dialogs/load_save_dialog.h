// The load and save dialog: lists the saved boards of the saved-boards folder
// ("*.sdk", or "*.sgl" in Greater/Less mode), loads the selected one into
// the game document, or saves the document's board under a typed name (or
// its seed text); Delete removes the selected file.
//
// The game screen builds it once, hidden, over the board's rectangle, and
// shows the on-screen keyboard on NameEntrySignal and hides it on
// ClosingSignal. The play screen's load and save commands run
//
//   dialog->Open(&g_gameDocument, loading);
//   dialog->SetVisible(true);
//
// The folder is the registry's "Save" value under the game's key (a device
// folder such as "\Boards\"); a missing, empty or unusable value means the
// device's root. The folder is made when it is missing. A save writes a
// temporary file beside the target and renames it over the target only once
// the whole board is written, so a failed write leaves the old file as it
// was. Every failure is told in the dialog's message box.
//
// UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tessel/base/event.h"
#include "tessel/base/ts_string.h"
#include "tessel/ui/dialogs/dialog.h"

class CGameDocument;
class CTsFrameFileList;
class CTsFrameLabel;
class CTsFrameNineSliceButton;
class CTsFrameText;

// Texts the dialog shows; the first two push their first line down with
// "\r"s like every message of the game.
inline constexpr char16_t kLoadFailedText[] = u"\r\r\r\rThe file is invalid.";
inline constexpr char16_t kCreateFailedText[] = u"\r\r\r\rError creating file.\rThe filename may be invalid.";
inline constexpr char16_t kWriteFailedText[] = u"\r\r\r\rError writing file.\rThe old file is kept.";
inline constexpr char16_t kDeleteFailedText[] = u"\r\r\r\rThe file could not be deleted.";
inline constexpr char16_t kNamePlaceholder[] = u"Enter file name";
inline constexpr uint32_t kLoadSaveFailureColour = 0x6464FF;

// The registry's "Save" value is read whole or not at all up to this size.
inline constexpr uint32_t kSaveFolderValueLimit = 255;

// Whether a typed name may become a file in the saved-boards folder: not
// empty, not the placeholder, no separator, drive colon, wildcard or control
// character, no "..", and not starting with a dot (which would leave no
// name once the extension is replaced).
bool IsUsableSaveName(std::u16string_view name);

// The saved-boards folder for a "Save" value's text (already cut at its
// terminating zero): forward slashes become backslashes, the folder is made
// absolute and ends in a backslash. Empty or unusable text (a drive colon,
// a wildcard, a control character or a ".." component) gives the root "\".
std::u16string SaveFolderFromSetting(std::u16string_view value);

class CLoadSaveDialog : public CTsFrameDialog {
 public:
  explicit CLoadSaveDialog(const CTsDialogProps& props);
  ~CLoadSaveDialog() override = default;

  // Showing (in both modes) takes the focus to Cancel and starts editing the
  // name box, which takes the board's seed text first when the option
  // "Default save name to board seed" is set; hiding gives the focus back.
  bool OnVisibleChanging(bool on) override;
  // Title, list, name box (in saving mode only shown) and the three buttons
  // Cancel, Delete and OK along the bottom.
  void LayoutMessageBox(int32_t left, int32_t top, int32_t right, int32_t bottom) override;

  virtual CTsFrameFileList* CreateFileList();
  virtual CTsFrameLabel* CreateTitleLabel();
  virtual CTsFrameText* CreateNameBox();
  // Reads the "Save" setting and makes the folder when it is missing.
  virtual void GetSaveFolder(CTsString& out);
  // Sets the dialog up for one opening; saving fires NameEntry first. The
  // list is filled again from the folder, with nothing selected.
  virtual void Open(CGameDocument* document, bool loading);
  // Loading: the selected file into the document, then play mode; saving:
  // the board under the typed name.
  virtual int OnOk(const CTsEventArgs& args);
  // Deletes the selected file; its row goes only when the file went.
  virtual int OnDelete(const CTsEventArgs& args);
  virtual int OnCancel(const CTsEventArgs& args);
  // Copies the row's name into the name box's label, which is never shown.
  virtual int OnFileSelected(const CTsEventArgs& args);

  CTsEvent* NameEntrySignal() const { return m_nameEntry; }
  CTsEvent* ClosingSignal() const { return m_closing; }
  bool IsLoading() const { return m_loading != 0; }
  CGameDocument* Document() const { return m_document; }

  CTsFrameLabel* m_title = nullptr;
  CTsFrameFileList* m_files = nullptr;
  CTsFrameNineSliceButton* m_cancelButton = nullptr;
  CTsFrameNineSliceButton* m_okButton = nullptr;
  CTsFrameNineSliceButton* m_deleteButton = nullptr;
  CTsFrameText* m_nameBox = nullptr;
  CTsEvent* m_nameEntry = nullptr;
  CTsEvent* m_closing = nullptr;
  CTsEventHandler* m_okHandler = nullptr;
  CTsEventHandler* m_deleteHandler = nullptr;
  CTsEventHandler* m_cancelHandler = nullptr;
  CTsEventHandler* m_selectedHandler = nullptr;
  uint8_t m_loading = 1;
  CGameDocument* m_document = nullptr;

 private:
  void LoadSelected();
  void SaveBoard();
  void ShowFailure(const char16_t* text);
};
