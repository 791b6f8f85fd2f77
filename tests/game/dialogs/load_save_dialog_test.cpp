// The load and save dialog on the real game screen over a "Save" folder of
// fixture files (tests/fixtures/game/boards/) on a device of the test's own:
// what is listed and in which order, loading into play mode, a damaged file,
// saving under a typed name (through the on-screen keyboard), under the
// seed text and in Greater/Less mode, refused names, failed deletes and
// writes that leave the files as they were, the "Save" setting, the layout,
// and golden screenshots.
#include "game/dialogs/load_save_dialog.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/document/board_file.h"
#include "engine/document/game_document.h"
#include "game/board/cell_control.h"
#include "game/controller/mode_entry.h"
#include "model/game_flags.h"
#include "model/options.h"
#include "platform/os/registry.h"
#include "tessel/ui/widgets/button.h"
#include "tessel/ui/widgets/file_list.h"
#include "tessel/ui/widgets/keyboard.h"
#include "tessel/ui/widgets/label.h"
#include "tessel/ui/widgets/text_box.h"
#include "tests/game/dialogs/game_screen_fixture.h"
#include "tests/tessel/ui/dialogs/golden.h"

namespace {

namespace fs = std::filesystem;
using platform::testing::ReadFile;
using screentest::kHigh;
using screentest::kLow;

constexpr char16_t kGameKey[] = u"SOFTWARE\\Quillbrook\\Lattisphere";

void SetSaveValue(uint32_t type, const std::vector<uint8_t>& bytes) {
  platform::RegKey key = nullptr;
  ASSERT_EQ(platform::RegCreateKeyEx(platform::RegRoot::LocalMachine, kGameKey, platform::kKeyAllAccess, &key,
                                     nullptr),
            platform::kErrorSuccess);
  platform::RegSetValueEx(key, u"Save", type, bytes.data(), static_cast<uint32_t>(bytes.size()));
  platform::RegCloseKey(key);
}

void SetSaveFolder(std::u16string_view folder) {
  SetSaveValue(platform::kRegSz, platform::RegStringBytes(folder));
}

std::vector<std::string> Listed(const CTsFrameFileList& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.ItemCount(); ++i) names.push_back(screentest::Utf8(list.Item(i)->m_caption));
  return names;
}

std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class LoadSaveTest : public screentest::GameScreenTest {
 protected:
  // The game screen's dialog over its board. A screen that does not build
  // one yet gets it as the screen would: below the keyboard, the name-entry
  // event showing the keyboard and closing hiding it.
  void Open(const gametest::ScreenShape& shape = kLow) {
    Boot(shape);
    dialog_ = dynamic_cast<CLoadSaveDialog*>(screen_->m_loadSaveDialog);
    if (dialog_ != nullptr) return;
    CTsDialogProps props;
    props.m_movable = 0;
    props.m_modal = true;
    props.m_hasMessageBox = true;
    props.m_visible = false;
    dialog_ = new CLoadSaveDialog(props);
    screen_->InsertChild(dialog_, screen_->m_children.Find(screen_->m_keyboard));
    screen_->m_loadSaveDialog = dialog_;
    screen_->Relayout();
    dialog_->NameEntrySignal()->Connect(ScreenHandler<&CGameScreen::OnLoadSaveShown>());
    dialog_->ClosingSignal()->Connect(ScreenHandler<&CGameScreen::OnLoadSaveHidden>());
  }
  // The fixture boards in the device's "\Boards\" folder, named there.
  void CopyFixtures() {
    SetSaveFolder(u"\\Boards\\");
    fs::create_directories(Boards());
    for (const auto& entry : fs::directory_iterator(fs::path(LS_UI_FIXTURES) / "boards"))
      fs::copy_file(entry.path(), Boards() / entry.path().filename());
  }
  fs::path Boards() const { return DeviceRoot() / "Boards"; }

  void Show(bool loading) {
    dialog_->Open(&g_gameDocument, loading);
    dialog_->SetVisible(true);
    Draw();
  }
  void Select(const std::string& caption) {
    for (int i = 0; i < dialog_->m_files->ItemCount(); ++i) {
      CTsFrameListitem* row = dialog_->m_files->Item(i);
      if (screentest::Utf8(row->m_caption) != caption) continue;
      Tap(row);
      ASSERT_EQ(dialog_->m_files->GetSelected(), row);
      return;
    }
    FAIL() << caption << " is not listed";
  }
  // The name as the player types it: the caret to the end of the box, the
  // text there backspaced away, then every character from the keyboard.
  void TypeName(const std::string& name) {
    CTsFrameKeyboard* keys = screen_->m_keyboard;
    ASSERT_TRUE(keys->IsVisible());
    const TsRect& box = dialog_->m_nameBox->GetBounds();
    TapAt(box.right - 3, box.top + box.Height() / 2);
    const size_t existing = screentest::Utf8(dialog_->m_nameBox->GetText()).size();
    for (size_t i = 0; i < existing; ++i) Tap(keys->m_backspaceKey);
    ASSERT_EQ(screentest::Utf8(dialog_->m_nameBox->GetText()), "");
    for (char c : name) {
      CTsFrameImageButton* key = nullptr;
      for (int turn = 0; turn < CTsFrameKeyboard::kLayouts && key == nullptr; ++turn) {
        for (int r = 0; r < CTsFrameKeyboard::kRows && key == nullptr; ++r)
          for (int col = 0; col < CTsFrameKeyboard::kColumns; ++col)
            if (keys->Key(r, col) != keys->m_nextLayoutKey && keys->Key(r, col)->m_caption.Length() == 1 &&
                keys->Key(r, col)->m_caption.Buffer()[0] == static_cast<char16_t>(c)) {
              key = keys->Key(r, col);
              break;
            }
        if (key == nullptr) Tap(keys->m_nextLayoutKey);
      }
      ASSERT_NE(key, nullptr) << c;
      Tap(key);
    }
    while (keys->m_layout != 0) Tap(keys->m_nextLayoutKey);
    Draw();
  }
  void PressOk() { Tap(dialog_->m_okButton); }

  CLoadSaveDialog* dialog_ = nullptr;
};

class LoadSaveScreens : public LoadSaveTest, public testing::WithParamInterface<gametest::ScreenShape> {};

INSTANTIATE_TEST_SUITE_P(Screens, LoadSaveScreens, testing::Values(kLow, kHigh),
                         [](const testing::TestParamInfo<gametest::ScreenShape>& info) {
                           return gametest::ShapeName(info.param);
                         });

// Only the game type's boards, sorted by code unit; nothing selected.
TEST_F(LoadSaveTest, ListsOnlyTheBoardsOfTheGameType) {
  Open();
  CopyFixtures();
  fs::copy_file(Boards() / "classic.sdk", Boards() / "10.sdk");
  fs::copy_file(Boards() / "classic.sdk", Boards() / "9.sdk");
  fs::create_directories(Boards() / "folder.sdk");
  Show(true);
  EXPECT_EQ(Listed(*dialog_->m_files),
            (std::vector<std::string>{"10.sdk", "9.sdk", "Morning.sdk", "classic.sdk", "damaged.sdk"}));
  EXPECT_EQ(dialog_->m_files->GetSelected(), nullptr);
  EXPECT_EQ(screentest::Utf8(dialog_->m_title->m_text), "Load Puzzle");
  EXPECT_FALSE(dialog_->m_nameBox->IsVisible());

  dialog_->SetVisible(false);
  g_options.glMode = 1;
  Show(true);
  EXPECT_EQ(Listed(*dialog_->m_files), (std::vector<std::string>{"greater_less.sgl"}));
}

// A load replaces the board and enters play mode with sound 122; the
// keyboard never showed and the closing event does not fire.
TEST_F(LoadSaveTest, LoadEntersPlayModeWithTheBoard) {
  Open();
  CopyFixtures();
  Show(true);
  EXPECT_FALSE(screen_->m_keyboard->IsVisible());
  EXPECT_EQ(g_focusedFrame, dialog_->m_cancelButton);
  Select("classic.sdk");
  platform::ClearSoundLog();
  PressOk();
  EXPECT_FALSE(dialog_->IsVisible());
  EXPECT_EQ(MessageText(dialog_), "");
  EXPECT_EQ(g_gameMode, 3);
  EXPECT_EQ(Plays(122), 1);

  CPlayBoard expected;
  BoardSeed seed;
  ASSERT_TRUE(ParseSavedBoard(ReadFile(Boards() / "classic.sdk"), expected, seed));
  for (int cell = 0; cell < kCells; ++cell) {
    EXPECT_EQ(g_gameDocument.board.values[cell], expected.values[cell]) << cell;
    EXPECT_EQ(g_gameDocument.board.givens[cell], expected.givens[cell]) << cell;
    EXPECT_EQ(g_gameDocument.board.pencil[cell], expected.pencil[cell]) << cell;
  }
  EXPECT_EQ(std::string(g_gameDocument.seed.SeedText().data()), "000123ESP");
  // The board view shows the loaded digits.
  Draw();
  EXPECT_EQ(screen_->m_boardView->Cell(2, 0)->m_own.digit, 4);
}

// A damaged file is refused with the message and changes nothing; OK
// without a selection does nothing at all.
TEST_F(LoadSaveTest, DamagedFileChangesNothing) {
  Open();
  CopyFixtures();
  StartPuzzle(screentest::kStepsPuzzle);
  const CPlayBoard before = g_gameDocument.board;
  const std::string seedBefore = g_gameDocument.seed.SeedText().data();
  Show(true);
  PressOk();
  EXPECT_TRUE(dialog_->IsVisible());
  EXPECT_EQ(MessageText(dialog_), "");

  Select("damaged.sdk");
  PressOk();
  EXPECT_TRUE(dialog_->IsVisible());
  EXPECT_EQ(MessageText(dialog_), "\r\r\r\rThe file is invalid.");
  const CTsFrameMessage* box = TsMessageBox(dialog_);
  EXPECT_EQ(box->m_textBox->m_skin.m_fillColour, kLoadSaveFailureColour);
  EXPECT_FALSE(box->m_cancelButton->IsVisible());
  EXPECT_EQ(g_gameMode, 3);
  EXPECT_EQ(std::memcmp(g_gameDocument.board.values, before.values, sizeof before.values), 0);
  EXPECT_EQ(std::memcmp(g_gameDocument.board.givens, before.givens, sizeof before.givens), 0);
  EXPECT_EQ(std::memcmp(g_gameDocument.board.solution, before.solution, sizeof before.solution), 0);
  EXPECT_EQ(g_gameDocument.seed.SeedText().data(), seedBefore);
  Draw();
  EXPECT_TRUE(uitest::MatchesGolden(BackBuffer(), "load-invalid-240x320"));
}

// The name typed on the keyboard, 'board.txt', saves as board.sdk with the
// board's text; the dialog closes, the keyboard goes and the mode returns.
TEST_P(LoadSaveScreens, TypedNameSavesWithTheGameTypesExtension) {
  Open(GetParam());
  CopyFixtures();
  StartPuzzle(screentest::kStepsPuzzle);
  EnterFileMode();
  Show(false);
  EXPECT_TRUE(screen_->m_keyboard->IsVisible());
  EXPECT_TRUE(dialog_->m_nameBox->IsVisible());
  EXPECT_EQ(screentest::Utf8(dialog_->m_title->m_text), "Save Puzzle");
  TypeName("board.txt");
  EXPECT_EQ(screentest::Utf8(dialog_->m_nameBox->GetText()), "board.txt");
  EXPECT_TRUE(uitest::MatchesGolden(BackBuffer(), "save-" + gametest::ShapeName(GetParam())));
  platform::ClearSoundLog();
  PressOk();
  EXPECT_FALSE(dialog_->IsVisible());
  EXPECT_FALSE(screen_->m_keyboard->IsVisible());
  EXPECT_EQ(g_gameMode, 3);
  EXPECT_EQ(Plays(122), 1);
  EXPECT_EQ(ReadFile(Boards() / "board.sdk"),
            FormatSavedBoard(g_gameDocument.board, g_gameDocument.seed, false));
  EXPECT_FALSE(fs::exists(Boards() / "board.txt"));
  EXPECT_FALSE(fs::exists(Boards() / "board.sdk.tmp"));
}

// With the option on, every showing puts the seed text into the name box;
// OK without typing saves under it. An existing file of the name is replaced.
TEST_F(LoadSaveTest, SaveNameIsSeed) {
  Open();
  CopyFixtures();
  StartPuzzle(screentest::kStepsPuzzle);
  g_gameDocument.seed.seed = 12345;
  g_gameDocument.seed.level = BoardSeed::kMedium;
  g_gameDocument.seed.S = true;
  g_gameDocument.seed.V = g_gameDocument.seed.H = g_gameDocument.seed.Q = false;
  g_gameDocument.seed.P = true;
  fs::copy_file(Boards() / "Morning.sdk", Boards() / "012345MSP.sdk");
  Show(false);
  EXPECT_EQ(screentest::Utf8(dialog_->m_nameBox->GetText()), "012345MSP");
  PressOk();
  EXPECT_FALSE(dialog_->IsVisible());
  EXPECT_EQ(ReadFile(Boards() / "012345MSP.sdk"),
            FormatSavedBoard(g_gameDocument.board, g_gameDocument.seed, false));
}

TEST_F(LoadSaveTest, GreaterLessBoardsSaveAsSgl) {
  Open();
  CopyFixtures();
  g_options.glMode = 1;
  g_options.saveNameIsSeed = 0;
  Show(false);
  dialog_->m_nameBox->SetText(u"game");
  PressOk();
  EXPECT_TRUE(fs::exists(Boards() / "game.sgl"));
  EXPECT_FALSE(fs::exists(Boards() / "game.sdk"));
}

// Names that would save the placeholder, nothing, or a file outside the
// folder are refused with the message; nothing is written anywhere.
TEST_F(LoadSaveTest, RefusedNames) {
  Open();
  CopyFixtures();
  g_options.saveNameIsSeed = 0;
  const std::vector<std::string> before = FilesIn(Boards());
  const std::vector<std::string> rootBefore = FilesIn(DeviceRoot());
  for (const char16_t* name : {u"", u"Enter file name", u"..\\escape", u"../escape", u"a\\b", u"a/b",
                               u"c:board", u"up..", u".sdk", u"wild*", u"pipe|"}) {
    Show(false);
    dialog_->m_nameBox->SetText(name);
    PressOk();
    EXPECT_TRUE(dialog_->IsVisible()) << TsUtf16ToUtf8(name);
    EXPECT_EQ(MessageText(dialog_), "\r\r\r\rError creating file.\rThe filename may be invalid.")
        << TsUtf16ToUtf8(name);
    Tap(TsMessageBox(dialog_)->m_okButton);
    dialog_->SetVisible(false);
  }
  EXPECT_EQ(FilesIn(Boards()), before);
  EXPECT_EQ(FilesIn(DeviceRoot()), rootBefore);
  EXPECT_FALSE(fs::exists(DeviceRoot().parent_path() / "escape.sdk"));
  // The placeholder that the player left is refused too; the name box still
  // holds it (it only goes on a tap that starts editing).
  EXPECT_TRUE(IsUsableSaveName(u"board 2"));
  EXPECT_TRUE(IsUsableSaveName(u"012345MSP"));
}

TEST(SaveNames, Rules) {
  struct Case {
    const char16_t* name;
    bool usable;
  };
  for (const Case& c :
       {Case{u"board", true}, Case{u"board.txt", true}, Case{u"My board 3", true}, Case{u"", false},
        Case{u"Enter file name", false}, Case{u"a\\b", false}, Case{u"a/b", false}, Case{u"x:y", false},
        Case{u"..", false}, Case{u"a..b", false}, Case{u".hidden", false}, Case{u"tab\there", false},
        Case{u"q?", false}, Case{u"\xD800x", false}})
    EXPECT_EQ(IsUsableSaveName(c.name), c.usable) << TsUtf16ToUtf8(c.name);
}

// Delete removes the file and its row; a file that cannot go keeps its row
// and the message says so.
TEST_F(LoadSaveTest, DeleteRemovesTheRowOnlyWithTheFile) {
  Open();
  CopyFixtures();
  Show(true);
  Select("Morning.sdk");
  Tap(dialog_->m_deleteButton);
  EXPECT_FALSE(fs::exists(Boards() / "Morning.sdk"));
  EXPECT_EQ(Listed(*dialog_->m_files), (std::vector<std::string>{"classic.sdk", "damaged.sdk"}));
  EXPECT_EQ(MessageText(dialog_), "");

  // The file turned into a folder of the same name after it was listed:
  // the platform will not delete it.
  Select("classic.sdk");
  fs::remove(Boards() / "classic.sdk");
  fs::create_directories(Boards() / "classic.sdk");
  Tap(dialog_->m_deleteButton);
  EXPECT_TRUE(fs::is_directory(Boards() / "classic.sdk"));
  EXPECT_EQ(Listed(*dialog_->m_files), (std::vector<std::string>{"classic.sdk", "damaged.sdk"}));
  EXPECT_EQ(MessageText(dialog_), "\r\r\r\rThe file could not be deleted.");
  Tap(TsMessageBox(dialog_)->m_okButton);

  // No selection, or a file gone: nothing.
  fs::remove(Boards() / "damaged.sdk");
  Select("damaged.sdk");
  Tap(dialog_->m_deleteButton);
  EXPECT_EQ(dialog_->m_files->ItemCount(), 2);
  EXPECT_EQ(MessageText(dialog_), "");
}

// A write that runs out of room (a file-size limit standing in for a full
// disk) is reported and leaves the old file as it was, with no temporary
// file behind.
TEST_F(LoadSaveTest, FailedWriteKeepsTheOldFile) {
  Open();
  CopyFixtures();
  StartPuzzle(screentest::kStepsPuzzle);
  g_options.saveNameIsSeed = 0;
  const std::string old = ReadFile(Boards() / "classic.sdk");
  Show(false);
  dialog_->m_nameBox->SetText(u"classic");

  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  PressOk();
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);

  EXPECT_TRUE(dialog_->IsVisible());
  EXPECT_EQ(MessageText(dialog_), "\r\r\r\rError writing file.\rThe old file is kept.");
  EXPECT_EQ(ReadFile(Boards() / "classic.sdk"), old);
  EXPECT_FALSE(fs::exists(Boards() / "classic.sdk.tmp"));
  EXPECT_TRUE(screen_->m_keyboard->IsVisible());
}

// Cancel hides the dialog and the keyboard in both modes and changes
// nothing else; opening to load fires no name entry.
TEST_F(LoadSaveTest, CancelClosesInBothModes) {
  Open();
  CopyFixtures();
  int entries = 0, closings = 0;
  struct Counter : CTsEventOwner {
    int* count;
    int On(const CTsEventArgs&) { return ++*count, 0; }
  };
  Counter entry, closing;
  entry.count = &entries;
  closing.count = &closings;
  dialog_->NameEntrySignal()->Connect(
      CreateEventHandler(&entry, u"", u"", CTsMethodDelegate::Bind<&Counter::On>(&entry).Clone()));
  dialog_->ClosingSignal()->Connect(
      CreateEventHandler(&closing, u"", u"", CTsMethodDelegate::Bind<&Counter::On>(&closing).Clone()));
  Show(true);
  EXPECT_EQ(entries, 0);
  Tap(dialog_->m_cancelButton);
  EXPECT_FALSE(dialog_->IsVisible());
  EXPECT_EQ(closings, 1);
  Show(false);
  EXPECT_EQ(entries, 1);
  EXPECT_TRUE(screen_->m_keyboard->IsVisible());
  platform::ClearSoundLog();
  Tap(dialog_->m_cancelButton);
  EXPECT_EQ(closings, 2);
  EXPECT_FALSE(screen_->m_keyboard->IsVisible());
  EXPECT_EQ(g_gameMode, 2);
  EXPECT_EQ(Plays(122), 0);
}

// Selecting a row copies its name only into the name box's hidden label: the
// name that OK saves under does not change.
TEST_F(LoadSaveTest, SelectingAFileLeavesTheName) {
  Open();
  CopyFixtures();
  g_options.saveNameIsSeed = 0;
  Show(false);
  dialog_->m_nameBox->SetText(u"mine");
  Select("classic.sdk");
  EXPECT_EQ(screentest::Utf8(dialog_->m_nameBox->m_label), "classic.sdk");
  EXPECT_EQ(screentest::Utf8(dialog_->m_nameBox->GetText()), "mine");
  PressOk();
  EXPECT_TRUE(fs::exists(Boards() / "mine.sdk"));
}

// The "Save" setting: cut at its length or its zero, made absolute and
// ending in a backslash, the root when missing, empty or unusable; the folder
// is made with every folder above it.
TEST_F(LoadSaveTest, SaveFolderSetting) {
  Open();
  auto bytes = [](std::u16string_view text, bool terminated) {
    std::vector<uint8_t> out;
    for (char16_t c : text) {
      out.push_back(static_cast<uint8_t>(c & 0xFF));
      out.push_back(static_cast<uint8_t>(c >> 8));
    }
    if (terminated) out.insert(out.end(), {0, 0});
    return out;
  };
  struct Case {
    std::string label;
    uint32_t type;
    std::vector<uint8_t> value;
    std::string folder;
  };
  const std::vector<Case> cases = {
      {"boards", platform::kRegSz, bytes(u"\\Boards\\", true), "\\Boards\\"},
      {"relative", platform::kRegSz, bytes(u"Boards", true), "\\Boards\\"},
      {"nested, slashes", platform::kRegSz, bytes(u"/My/Boards", true), "\\My\\Boards\\"},
      {"no zero", platform::kRegSz, bytes(u"\\Open", false), "\\Open\\"},
      {"zero inside", platform::kRegSz, bytes(std::u16string(u"\\Cut\0Rest", 9), true), "\\Cut\\"},
      {"empty", platform::kRegSz, bytes(u"", true), "\\"},
      {"drive", platform::kRegSz, bytes(u"C:\\Boards\\", true), "\\"},
      {"climbs", platform::kRegSz, bytes(u"\\a\\..\\..\\b\\", true), "\\"},
      {"binary", platform::kRegBinary, bytes(u"\\Boards\\", true), "\\"},
      {"too long", platform::kRegSz, bytes(std::u16string(127, u'a'), true), "\\"},
      {"longest", platform::kRegSz, bytes(u"\\" + std::u16string(125, u'b') + u"\\", false), ""},
  };
  for (const Case& c : cases) {
    SetSaveValue(c.type, c.value);
    CTsString folder;
    dialog_->GetSaveFolder(folder);
    const std::string got = screentest::Utf8(folder);
    if (c.folder.empty()) {
      EXPECT_EQ(got.size(), 127u) << c.label;
    } else {
      EXPECT_EQ(got, c.folder) << c.label;
    }
    std::string host = got;
    std::replace(host.begin(), host.end(), '\\', '/');
    EXPECT_TRUE(fs::is_directory(DeviceRoot() / host.substr(1))) << c.label;
  }
  // No value at all.
  platform::RegKey key = nullptr;
  platform::RegOpenKeyEx(platform::RegRoot::LocalMachine, kGameKey, platform::kKeyAllAccess, &key);
  platform::RegDeleteValue(key, u"Save");
  platform::RegCloseKey(key);
  CTsString folder;
  dialog_->GetSaveFolder(folder);
  EXPECT_EQ(screentest::Utf8(folder), "\\");
}

// A folder that is missing is made before the list is read, and a save goes
// into it.
TEST_F(LoadSaveTest, MissingFolderIsMadeAndSavedInto) {
  Open();
  SetSaveFolder(u"\\Boards\\");
  g_options.saveNameIsSeed = 0;
  ASSERT_FALSE(fs::exists(Boards()));
  Show(false);
  EXPECT_TRUE(fs::is_directory(Boards()));
  EXPECT_EQ(dialog_->m_files->ItemCount(), 0);
  dialog_->m_nameBox->SetText(u"game");
  PressOk();
  EXPECT_TRUE(fs::is_regular_file(Boards() / "game.sdk"));
}

TEST_P(LoadSaveScreens, Layout) {
  Open(GetParam());
  const int32_t k = GetParam().width >= 480 ? 2 : 1;
  for (bool loading : {true, false}) {
    Show(loading);
    const TsRect& d = dialog_->GetBounds();
    const int32_t l = d.left, t = d.top, r = d.right, b = d.bottom;
    const int32_t w = 70 * k, h = 25 * k, gap = (r - l - 3 * w) / 4, g = (loading ? 30 : 47) * k;
    EXPECT_EQ(dialog_->m_title->GetBounds(), (TsRect{l, t + 2 * k, r, t + 19 * k}));
    EXPECT_EQ(dialog_->m_files->GetBounds(), (TsRect{l + 10 * k, t + 20 * k, r - 10 * k, b - g}));
    EXPECT_EQ(dialog_->m_nameBox->GetBounds(), (TsRect{l + 10 * k, b - g, r - 10 * k, b - g + 17 * k}));
    EXPECT_EQ(dialog_->m_cancelButton->GetBounds(), (TsRect{l + gap, b - 5 * k - h, l + gap + w, b - 5 * k}));
    EXPECT_EQ(dialog_->m_deleteButton->GetBounds(),
              (TsRect{l + 2 * gap + w, b - 5 * k - h, l + 2 * gap + 2 * w, b - 5 * k}));
    EXPECT_EQ(dialog_->m_okButton->GetBounds(),
              (TsRect{l + 3 * gap + 2 * w, b - 5 * k - h, l + 3 * gap + 3 * w, b - 5 * k}));
    if (k == 1 && r - l == 240) {
      EXPECT_EQ(gap, 7);
      EXPECT_EQ(dialog_->m_deleteButton->GetBounds().left, l + 84);
      EXPECT_EQ(dialog_->m_okButton->GetBounds().left, l + 161);
    }
    dialog_->SetVisible(false);
  }
}

TEST_P(LoadSaveScreens, GoldenLoad) {
  Open(GetParam());
  CopyFixtures();
  Show(true);
  Select("classic.sdk");
  Draw();
  EXPECT_TRUE(uitest::MatchesGolden(BackBuffer(), "load-" + gametest::ShapeName(GetParam())));
}

}  // namespace
