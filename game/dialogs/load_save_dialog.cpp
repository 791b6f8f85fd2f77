/*
 * Turns the "Save" registry text into a folder, lists the boards found there and moves one board
 * between a file and the document. Open has to run before the dialog is shown: it stores the mode
 * that the layout and OnOk read, and the document without which OnOk does nothing. OnOk branches
 * to LoadSelected or SaveBoard, and both hide the dialog only after success, so a failed attempt
 * can be repeated. The folder is worked out from the registry again at each Open and each save,
 * and the rules for names and paths sit in free functions that need no dialog.
 */
#include "game/dialogs/load_save_dialog.h"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/document/game_document.h"
#include "game/controller/game_commands.h"
#include "game/controller/game_controller.h"
#include "game/controller/mode_entry.h"
#include "game/resources/sound_effects.h"
#include "model/options.h"
#include "platform/os/files.h"
#include "platform/os/registry.h"
#include "tessel/base/delegate.h"
#include "tessel/base/file.h"
#include "tessel/ui/core/screen.h"
#include "tessel/ui/gfx/image_set.h"
#include "tessel/ui/res/skin_manager.h"
#include "tessel/ui/widgets/button.h"
#include "tessel/ui/widgets/file_list.h"
#include "tessel/ui/widgets/label.h"
#include "tessel/ui/widgets/text_box.h"

namespace {

constexpr char16_t kGameKey[] = u"SOFTWARE\\Quillbrook\\Lattisphere";
constexpr char16_t kSaveValue[] = u"Save";
// The picture every text button of the game is cut from.
constexpr int kTextButtonSlot = 8;

// The method is a template argument, so each handler is bound to one member at compile time. The
// bound delegate is a temporary, which is why its clone is handed on.
template <auto Method>
CTsEventHandler* Handler(CLoadSaveDialog* dialog) {
  return CreateEventHandler(dialog, u"", u"", CTsMethodDelegate::Bind<Method>(dialog).Clone());
}

const CTsImageHandle* TextButtonPicture() {
  if (g_imageSet == nullptr) return nullptr;
  const CTsImageSlot* slot = g_imageSet->Slot(kTextButtonSlot);
  return slot != nullptr ? slot->GetHandle() : nullptr;
}

void Place(CTsFrame* frame, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (frame != nullptr) frame->SetBounds(left, top, right, bottom);
}

// A CTsString can have a null buffer, and building a string_view from a null pointer is undefined,
// so that case becomes an empty view.
std::u16string_view View(const CTsString& text) {
  return text.Buffer() != nullptr ? std::u16string_view(text.Buffer()) : std::u16string_view();
}

// Slashes and backslashes are left out on purpose: IsUsableSaveName refuses them itself, while
// SaveFolderFromSetting needs them as separators.
bool Reserved(char16_t c) {
  return c < 0x20 || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>' || c == u'|';
}

// Whether every surrogate of the text stands in a pair.
bool WellFormed(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      // A leading surrogate must be followed by a trailing one; the extra step then skips the
      // partner, which would otherwise be refused as a lone one. D83D DE00 passes, D83D at the end
      // of the text fails.
      if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

// The "Save" value's text, up to its terminating zero or its length, or
// empty when it is missing, not a string or longer than the limit.
std::u16string ReadSaveSetting() {
  std::u16string text;
  platform::RegKey key = nullptr;
  if (platform::RegOpenKeyEx(platform::RegRoot::LocalMachine, kGameKey, platform::kKeyRead, &key) !=
      platform::kErrorSuccess)
    return text;
  uint8_t bytes[kSaveFolderValueLimit] = {};
  uint32_t size = sizeof bytes;
  uint32_t type = platform::kRegNone;
  if (platform::RegQueryValueEx(key, kSaveValue, &type, bytes, &size) == platform::kErrorSuccess &&
      type == platform::kRegSz) {
    // Bytes are joined low byte first, so 5C 00 becomes a backslash. Testing i + 1 ignores an odd
    // last byte and keeps the read inside the buffer, whose 255 bytes hold at most 127 whole
    // characters.
    for (uint32_t i = 0; i + 1 < size && i + 1 < sizeof bytes; i += 2) {
      const char16_t c = static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
      if (c == 0) break;
      text.push_back(c);
    }
  }
  platform::RegCloseKey(key);
  return text;
}

// The folder and every folder above it, below the device root.
void MakeFolder(const std::u16string& folder) {
  // Relies on the closing backslash that SaveFolderFromSetting adds, because a folder is made only
  // where a separator follows it: "\A\B\" makes "\", "\A" and "\A\B". Results are ignored, since a
  // folder that already exists is no obstacle and a missing one shows up when the file is opened.
  platform::CreateDirectory(u"\\");
  for (size_t at = folder.find(u'\\', 1); at != std::u16string::npos; at = folder.find(u'\\', at + 1))
    platform::CreateDirectory(std::u16string_view(folder).substr(0, at));
}

// kNotCreated also covers a complete temporary file that could not take the target's place;
// kNotWritten means the board's data did not get out whole.
enum class SaveResult { kSaved, kNotCreated, kNotWritten };

// The board into folder + name through a temporary file beside it, which
// replaces the target only once it is complete.
SaveResult WriteBoardFile(CGameDocument& document, const CTsString& folder, const CTsString& name) {
  CTsString tempName;
  tempName.AssignString(name);
  tempName.AppendText(u".tmp");
  CTsFile temp;
  temp.SetNameExt(tempName.Buffer(), folder.Buffer());
  if (!temp.OpenWrite()) return SaveResult::kNotCreated;
  bool written = document.WriteBoardText(temp);
  // Written data may still sit in the stream's buffer, so a full disk can show up only at the
  // flush. Both checks need the stream open and therefore come before Close.
  written = written && std::fflush(temp.Stream()) == 0 && std::ferror(temp.Stream()) == 0;
  temp.Close();

  std::u16string target(View(folder));
  target += View(name);
  std::string from, to;
  // Both names are resolved to narrow host paths because std::rename takes those. On a failure the
  // temporary file is removed, so no partial file stays in the folder.
  if (!written || !TsResolvePath(View(temp.m_fullName), &from) || !TsResolvePath(target, &to)) {
    platform::DeleteFile(View(temp.m_fullName));
    return written ? SaveResult::kNotCreated : SaveResult::kNotWritten;
  }
  if (std::rename(from.c_str(), to.c_str()) != 0) {
    platform::DeleteFile(View(temp.m_fullName));
    return SaveResult::kNotCreated;
  }
  return SaveResult::kSaved;
}

}  // namespace

bool IsUsableSaveName(std::u16string_view name) {
  // The empty test has to come first, as front() on an empty view is undefined.
  if (name.empty() || name == kNamePlaceholder || name.front() == u'.') return false;
  // Two dots in a row are refused anywhere in a name, even in "a..b"; the folder check below
  // refuses them only as a whole component.
  if (name.find(u"..") != std::u16string_view::npos || !WellFormed(name)) return false;
  for (char16_t c : name) {
    if (c == u'\\' || c == u'/' || Reserved(c)) return false;
  }
  return true;
}

std::u16string SaveFolderFromSetting(std::u16string_view value) {
  const std::u16string root(u"\\");
  if (!WellFormed(value)) return root;
  std::u16string folder;
  for (char16_t c : value) {
    if (Reserved(c)) return root;
    folder.push_back(c == u'/' ? u'\\' : c);
  }
  // The bound includes size() so that the last component, or an empty text, is looked at once;
  // substr at size() is valid and gives an empty view. "Boards/Old" has become "Boards\Old" here,
  // passes as "Boards" and "Old", and leaves the function as "\Boards\Old\".
  for (size_t start = 0; start <= folder.size();) {
    size_t end = folder.find(u'\\', start);
    if (end == std::u16string::npos) end = folder.size();
    if (std::u16string_view(folder).substr(start, end - start) == u"..") return root;
    start = end + 1;
  }
  // Has to precede front() and back(), which need at least one character.
  if (folder.empty()) return root;
  if (folder.front() != u'\\') folder.insert(folder.begin(), u'\\');
  if (folder.back() != u'\\') folder.push_back(u'\\');
  return folder;
}

// The Create calls are virtual, but during construction they run this class's versions, not those
// of a class derived from it. m_document stays null until Open, so OK has no effect before then.
CLoadSaveDialog::CLoadSaveDialog(const CTsDialogProps& props) : CTsFrameDialog(props) {
  m_loading = 1;
  m_closing = CreateNamedEvent(this, m_name.Buffer() != nullptr ? m_name.Buffer() : u"", u"");
  m_nameEntry = CreateNamedEvent(this, m_name.Buffer() != nullptr ? m_name.Buffer() : u"", u"");
  m_okHandler = Handler<&CLoadSaveDialog::OnOk>(this);
  m_deleteHandler = Handler<&CLoadSaveDialog::OnDelete>(this);
  m_cancelHandler = Handler<&CLoadSaveDialog::OnCancel>(this);
  m_selectedHandler = Handler<&CLoadSaveDialog::OnFileSelected>(this);

  m_title = CreateTitleLabel();
  m_files = CreateFileList();
  m_okButton = CreateTextButton(nullptr, u"OK", TextButtonPicture(), this);
  m_deleteButton = CreateTextButton(nullptr, u"Delete", TextButtonPicture(), this);
  m_cancelButton = CreateTextButton(nullptr, u"Cancel", TextButtonPicture(), this);
  m_nameBox = CreateNameBox();

  m_okButton->ClickedSignal()->Connect(m_okHandler);
  m_deleteButton->ClickedSignal()->Connect(m_deleteHandler);
  m_cancelButton->ClickedSignal()->Connect(m_cancelHandler);
  if (m_files->SelectedSignal() != nullptr) m_files->SelectedSignal()->Connect(m_selectedHandler);
}

CTsFrameLabel* CLoadSaveDialog::CreateTitleLabel() {
  auto props = std::make_unique<CTsLabelProps>();
  props->m_centre = 1;
  auto* label = new CTsFrameLabel(*props);
  AddChild(label);
  return label;
}

CTsFrameFileList* CLoadSaveDialog::CreateFileList() {
  auto props = std::make_unique<CTsListProps>();
  props->m_scrollBar = 1;
  props->m_spare = 0;
  props->m_singleSelect = 1;
  props->m_alpha = 150;
  auto* list = new CTsFrameFileList(*props);
  AddChild(list);
  return list;
}

CTsFrameText* CLoadSaveDialog::CreateNameBox() {
  auto props = std::make_unique<CTsTextProps>();
  props->m_clearOnFirstEdit = 1;
  props->m_textFocusable = 1;
  props->m_scrollBar = 0;
  props->m_singleLine = 1;
  props->m_centred = 0;
  props->m_rightAligned = 0;
  // IsUsableSaveName refuses this same text, so pressing OK without typing a name creates no file.
  props->m_text.Assign(kNamePlaceholder);
  auto* box = new CTsFrameText(*props);
  AddChild(box);
  return box;
}

// The result always ends in a backslash, so a file name can be appended directly.
void CLoadSaveDialog::GetSaveFolder(CTsString& out) {
  const std::u16string folder = SaveFolderFromSetting(ReadSaveSetting());
  MakeFolder(folder);
  out.AssignText(folder.c_str());
}

void CLoadSaveDialog::Open(CGameDocument* document, bool loading) {
  m_loading = loading ? 1 : 0;
  m_document = document;
  if (loading) {
    m_title->m_text.Assign(u"Load Puzzle");
    m_nameBox->SetVisible(false);
  } else {
    m_nameEntry->FireEmpty();
    m_title->m_text.Assign(u"Save Puzzle");
    m_nameBox->SetVisible(true);
  }
  m_title->Invalidate();
  // Has to follow the change of m_loading, because the space kept free under the list depends on
  // the mode.
  Relayout();
  CTsString folder;
  GetSaveFolder(folder);
  // SaveBoard uses the same choice of pattern, so a board saved in one mode is listed again in
  // that mode.
  m_files->Browse(folder.Buffer(), false, g_options.glMode ? u"*.sgl" : u"*.sdk");
}

bool CLoadSaveDialog::OnVisibleChanging(bool on) {
  // A repeated show must not save the focus again: Cancel already has it by then, and hiding would
  // give the focus back to Cancel instead of the earlier control.
  if (on == IsVisible()) return true;
  if (!on) {
    RestoreFocus();
    return true;
  }
  CTsString seedText;
  // The dialog can be shown without Open having run; the seed text then comes from the global
  // document.
  const CGameDocument* document = m_document != nullptr ? m_document : &g_gameDocument;
  document->seed.FormatSeedText(seedText);
  SaveFocusAndFocus(m_cancelButton);
  m_nameBox->Commit();
  if (g_options.saveNameIsSeed) m_nameBox->SetText(seedText.Buffer() != nullptr ? seedText.Buffer() : u"");
  m_nameBox->BeginEditing();
  return true;
}

void CLoadSaveDialog::LayoutMessageBox(int32_t l, int32_t t, int32_t r, int32_t b) {
  CTsFrameDialog::LayoutMessageBox(l, t, r, b);
  const bool hi = g_screen.m_metrics.m_hiRes != 0;
  auto v = [hi](int32_t low, int32_t high) { return hi ? high : low; };
  const int32_t m = v(10, 20);
  // The strip kept free at the bottom. At low resolution with buttons 25 high, their tops lie at b
  // - 30, where the list ends when loading; when saving, the list ends at b - 47 and the name box
  // fills the 17 between.
  const int32_t g = m_loading ? v(30, 60) : v(47, 94);
  int32_t w = v(70, 140), h = v(25, 50);
  if (g_skinManager != nullptr) {
    w = g_skinManager->m_buttonText.m_buttonWidth;
    h = g_skinManager->m_buttonText.m_buttonHeight;
  }
  // Three buttons leave four equal gaps. For a width of 240 and buttons of 70 the gap is 7, giving
  // Cancel 7 to 77, Delete 84 to 154 and OK 161 to 231; the division's remainder goes to the right
  // edge.
  const int32_t gap = (r - l - 3 * w) / 4;
  const int32_t e = v(5, 10);
  Place(m_title, l, t + v(2, 4), r, t + v(19, 38));
  Place(m_files, l + m, t + v(20, 40), r - m, b - g);
  Place(m_nameBox, l + m, b - g, r - m, b - g + v(17, 34));
  Place(m_cancelButton, l + gap, b - e - h, l + gap + w, b - e);
  Place(m_deleteButton, l + 2 * gap + w, b - e - h, l + 2 * gap + 2 * w, b - e);
  Place(m_okButton, l + 3 * gap + 2 * w, b - e - h, l + 3 * gap + 3 * w, b - e);
}

void CLoadSaveDialog::ShowFailure(const char16_t* text) {
  SetMessageColour(static_cast<int32_t>(kLoadSaveFailureColour));
  SetMessageFont(g_skinManager != nullptr ? &g_skinManager->m_images[CTsSkinManager::kRegularFont] : nullptr);
  CTsString message;
  message.Assign(text);
  ShowMessageString(message, false);
}

int CLoadSaveDialog::OnOk(const CTsEventArgs&) {
  // LoadSelected and SaveBoard use the document without testing it, so this check protects both.
  if (m_document == nullptr) return 0;
  // The generation about to replace the board holds the solver too.
  if (GenerationBlocksPlay()) {
    PlayFailureSound();
    return 0;
  }
  if (m_loading)
    LoadSelected();
  else
    SaveBoard();
  return 0;
}

void CLoadSaveDialog::LoadSelected() {
  auto* row = static_cast<CTsFrameFileListitem*>(m_files->GetSelected());
  // With no row selected, or a file that has gone since the list was filled, OK does nothing and
  // shows no message.
  if (row == nullptr || row->File() == nullptr || !row->File()->Exists()) return;
  if (!m_document->LoadBoardFile(*row->File())) {
    ShowFailure(kLoadFailedText);
    return;
  }
  // No closing signal follows here, unlike in SaveBoard: Open fires the name entry signal only for
  // saving.
  SetVisible(false);
  EnterPlayMode();
  PlayCommandSound();
  RefreshBoard();
}

void CLoadSaveDialog::SaveBoard() {
  m_nameBox->Commit();
  const CTsString& typed = m_nameBox->GetSourceText();
  if (!IsUsableSaveName(View(typed))) {
    ShowFailure(kCreateFailedText);
    return;
  }
  CTsString folder;
  GetSaveFolder(folder);
  CTsFile file;
  // This file is never opened. It only works out the final name with the mode's extension, which
  // WriteBoardFile then takes from m_name.
  file.SetNameExt(typed.Buffer(), folder.Buffer());
  file.SetPath(g_options.glMode ? u"*.sgl" : u"*.sdk");
  switch (WriteBoardFile(*m_document, folder, file.m_name)) {
    case SaveResult::kNotCreated:
      ShowFailure(kCreateFailedText);
      return;
    case SaveResult::kNotWritten:
      ShowFailure(kWriteFailedText);
      return;
    case SaveResult::kSaved:
      break;
  }
  SetVisible(false);
  AfterBoardLoaded();
  m_closing->FireEmpty();
}

int CLoadSaveDialog::OnDelete(const CTsEventArgs&) {
  auto* row = static_cast<CTsFrameFileListitem*>(m_files->GetSelected());
  if (row == nullptr || row->File() == nullptr || !row->File()->Exists()) return 0;
  // The path is copied into a string of its own before the row is removed. Deleting leaves the
  // document alone, so no check for a running generation is needed, and the player is not asked
  // first.
  std::u16string name(View(row->File()->m_folder));
  name += View(row->File()->m_name);
  if (!platform::DeleteFile(name)) {
    ShowFailure(kDeleteFailedText);
    return 0;
  }
  m_files->RemoveItem(row);
  return 0;
}

int CLoadSaveDialog::OnCancel(const CTsEventArgs&) {
  SetVisible(false);
  m_closing->FireEmpty();
  return 0;
}

int CLoadSaveDialog::OnFileSelected(const CTsEventArgs& args) {
  // The event carries the row's address in m_data. The cast holds because this handler is
  // connected to the list's selection signal alone.
  auto* row = reinterpret_cast<CTsFrameListitem*>(args.m_data);
  if (row != nullptr) m_nameBox->m_label = row->m_caption;
  return 0;
}
