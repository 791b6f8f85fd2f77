// The engine's seam to the game. The engine calls the game's operations
// through one CGameLink object that the game installs at start-up. The
// engine library never links the game: until a link is installed (tools,
// engine tests that install none) the calls do nothing.
#pragma once

struct BoardSeed;
class CGeneratorJob;

// The game operations the engine calls, named as the game names them. Every
// call is made on the UI thread.
class CGameLink {
 public:
  virtual ~CGameLink() = default;

  // Deletes every hint step, clears the hint marks of the cells and redraws
  // the board; called after the engine changed the board or the hint list.
  virtual void ClearHintsAndRefresh() {}
  // Scores one digit entry in a Scramble game (nothing without scoring);
  // returns the points at stake.
  virtual int ScoreCellEntry(int column, int row, bool correct) {
    (void)column, (void)row, (void)correct;
    return 0;
  }
  // Empties the board for a generation that is about to start.
  virtual void ResetBoardForNewGame() {}
  // The batch hand-over of one generated board.
  virtual void LoadGeneratedBoard(const CGeneratorJob& job) { (void)job; }
  // Shows the seed record's description and seed on the game screen.
  virtual void ShowBoardDescription(const BoardSeed& seed) { (void)seed; }
  // A normal generation has delivered its board; dismissStats closes the
  // statistics page at once.
  virtual void OnGenerationFinished(bool dismissStats) { (void)dismissStats; }
};

// The installed link, or a silent one when none is installed.
CGameLink& GameLink();
// Installs link (not owned); null goes back to the silent link.
void SetGameLink(CGameLink* link);
