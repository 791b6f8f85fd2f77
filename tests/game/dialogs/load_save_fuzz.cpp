// Feeds bytes to the load and save dialog as a saved board in the saved-boards
// folder: the dialog lists the file, the player selects it and presses OK. A
// refused file must show "The file is invalid." and leave the game exactly as
// it was (the document writes the same record before and after, the mode
// stays); a taken one must close the dialog in play mode with a board whose
// layers hold only values in range and no moves to undo.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/document/game_document.h"
#include "engine/hints/hint_list.h"
#include "engine/solver/board_geometry.h"
#include "game/dialogs/load_save_dialog.h"
#include "model/game_flags.h"
#include "model/options.h"
#include "platform/os/device.h"
#include "tessel/base/archive.h"
#include "tessel/ui/dialogs/message_box.h"
#include "tessel/ui/widgets/file_list.h"
#include "tessel/ui/widgets/text_box.h"

namespace {

// A device of its own in a fresh folder, and one dialog for every input.
struct Session {
  Session() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ls-load-fuzz-XXXXXX").string();
    folder = ::mkdtemp(pattern.data());
    std::filesystem::create_directories(folder / "device");
    platform::DeviceSettings settings = platform::Device();
    settings.deviceRoot = (folder / "device").string();
    settings.registryFolder = (folder / "registry").string();
    platform::SetDeviceForTesting(settings);
    TsInstallMessageBoxHooks();
    CTsDialogProps props;
    props.m_movable = 0;
    props.m_modal = true;
    props.m_hasMessageBox = true;
    props.m_visible = false;
    dialog = new CLoadSaveDialog(props);
    dialog->SetBounds(0, 0, 240, 240);
  }
  ~Session() {
    delete dialog;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  std::filesystem::path folder;
  CLoadSaveDialog* dialog = nullptr;
};

// A game in file mode after play, the same before every input.
void StartingState() {
  g_options = GameOptions();
  g_gameMode = 1;
  g_previousGameMode = 3;
  g_editMode = g_timingOn = g_scoringOn = g_scrambleOn = g_blackoutOn = 0;
  CGameDocument& document = g_gameDocument;
  document.board.Clear();
  document.board.values[10] = 3;
  document.board.givens[10] = 1;
  document.board.solution[10] = 3;
  document.board.pencil[20] = 0x0F0;
  document.history.Reset();
  document.history.Push(2, 2, 0, 5);
  document.seed = BoardSeed();
  document.seed.seed = 4711;
  g_hintList.DeleteAll();
}

std::vector<uint8_t> Written() {
  std::vector<uint8_t> bytes(16384);
  CTsArchive out;
  out.BeginWrite(bytes.data(), bytes.size());
  if (!g_gameDocument.Serialize(out)) std::abort();
  bytes.resize(out.GetSize());
  return bytes;
}

void CheckInRange() {
  const CPlayBoard& b = g_gameDocument.board;
  for (int cell = 0; cell < kCells; ++cell) {
    if (b.values[cell] < 0 || b.values[cell] > 9 || b.candidates[cell] > 511 || b.pencil[cell] > 511 ||
        b.solution[cell] > 9 || b.givens[cell] > 1 || b.glRelation[cell] > 9 || b.glFlag[cell] > 1)
      std::abort();
  }
  if (g_gameDocument.history.position != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Session session;
  CLoadSaveDialog& dialog = *session.dialog;
  StartingState();
  {
    std::ofstream file(session.folder / "device" / "board.sdk", std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const std::vector<uint8_t> before = Written();

  dialog.Open(&g_gameDocument, true);
  dialog.SetVisible(true);
  if (dialog.m_files->ItemCount() != 1 || !dialog.m_files->SelectIndex(0)) std::abort();
  dialog.OnOk(CTsEventArgs());

  CTsFrameMessage* box = TsMessageBox(&dialog);
  if (dialog.IsVisible()) {
    const CTsString& text = box->m_textBox->GetSourceText();
    if (!box->IsVisible() || text.Buffer() == nullptr || !text.Equals(kLoadFailedText)) std::abort();
    if (Written() != before || g_gameMode != 1) std::abort();
    box->SetVisible(false);
    dialog.SetVisible(false);
    return 0;
  }
  if (box->IsVisible() || g_gameMode != 3) std::abort();
  CheckInRange();
  return 0;
}
