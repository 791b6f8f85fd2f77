// A stand-in for the game behind the engine's CGameLink: it records every call
// the engine makes, in order, as text, and installs itself while it lives.
#pragma once

#include <string>
#include <vector>

#include "engine/document/game_link.h"

class RecordingGame : public CGameLink {
 public:
  RecordingGame();
  ~RecordingGame() override;
  RecordingGame(const RecordingGame&) = delete;
  RecordingGame& operator=(const RecordingGame&) = delete;

  // Empties the hint list and clears the cells' hint marks, as the game does.
  void ClearHintsAndRefresh() override;
  // Returns scorePoints.
  int ScoreCellEntry(int column, int row, bool correct) override;
  void ResetBoardForNewGame() override;
  void LoadGeneratedBoard(const CGeneratorJob& job) override;
  // Records the seed text, e.g. "ShowBoardDescription(000000CSP)".
  void ShowBoardDescription(const BoardSeed& seed) override;
  void OnGenerationFinished(bool dismissStats) override;

  std::vector<std::string> calls;
  int scorePoints = 0;
};
