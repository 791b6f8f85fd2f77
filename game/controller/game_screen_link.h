// The controller's seam to the game screen. The controller reaches the
// screen, its board view, play screen, number pad and dialogs only through
// one CGameScreenLink that the game screen installs once it has built them.
// Until a link is installed (tools, the saved-state fuzz target, tests that
// need no frames) every frame is absent and every call does nothing, so the
// controller changes only the game's state.
//
// UI thread only.
#pragma once

#include <cstdint>

struct BoardSeed;
class CBoardView;
class CNumberPad;
class CPlayScreen;
class CTsFrame;

// The questions the game asks in the game screen's message box. Each has a
// pair of answer handlers on the game screen (only OK for kPause).
enum class GameQuestion {
  kRevealCell,    // "Solve a cell?"
  kCreateBoard,   // "Create new game?"
  kRestart,       // "Restart game?"
  kShowSolution,  // "Show the solution?"
  kNextStep,      // "Solve the next step?"
  kPause,         // "PAUSED"
};

class CGameScreenLink {
 public:
  virtual ~CGameScreenLink() = default;

  // The frame whose message box shows the game's messages and questions.
  virtual CTsFrame* MessageFrame() { return nullptr; }
  virtual CBoardView* BoardView() { return nullptr; }
  virtual CPlayScreen* PlayScreen() { return nullptr; }
  virtual CNumberPad* NumberPad() { return nullptr; }

  // Connects the answer handlers of question to the message box that has
  // just shown it.
  virtual void ConnectAnswers(GameQuestion question) { (void)question; }

  // The new-game dialog shows the record's seed and its level's statistics.
  virtual void ShowBoardDescription(const BoardSeed& seed) { (void)seed; }
  // A normal generation has delivered its board (the overlay goes, the
  // board statistics show; dismissStats closes them at once).
  virtual void OnGenerationFinished(bool dismissStats) { (void)dismissStats; }
  virtual void ShowGeneratingOverlay() {}
  virtual void LayoutOverlay() {}
  // The board statistics page.
  virtual void ShowStatusChild() {}
  // The chosen board background into the board's box picture.
  virtual void ApplyBoardTile() {}
  // The new-game dialog, its statistics on level.
  virtual void ShowNewGameDialog(int level) { (void)level; }
  virtual void ShowGameMenu() {}
  // The load and save dialog, set up for the game document in loading or
  // saving mode, shown.
  virtual void OpenLoadSaveDialog(bool loading) { (void)loading; }
  // The six-digit seed the new-game dialog shows.
  virtual int32_t NewGameSeed() { return 0; }
  // The board's focus cell takes the focus.
  virtual void FocusBoard() {}
};

// The installed link, or a silent one.
CGameScreenLink& GameScreenLink();
// Installs link (not owned); null goes back to the silent link.
void SetGameScreenLink(CGameScreenLink* link);
