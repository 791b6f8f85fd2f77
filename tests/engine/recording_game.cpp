/*
 * Each override appends its name and printable arguments to calls and does little more: hints are
 * really cleared, the score is a preset value, and no board is changed.
 */
#include "tests/engine/recording_game.h"

#include "engine/document/board_seed.h"
#include "engine/hints/hint_list.h"

RecordingGame::RecordingGame() {
  SetGameLink(this);
}

RecordingGame::~RecordingGame() {
  // Sets the link to null instead of restoring an earlier one, so two instances must not overlap.
  SetGameLink(nullptr);
}

void RecordingGame::ClearHintsAndRefresh() {
  calls.push_back("ClearHintsAndRefresh");
  g_hintList.DeleteAll();
  g_hintList.ClearCellMarks(1);
}

int RecordingGame::ScoreCellEntry(int column, int row, bool correct) {
  // A correct entry at column 4, row 1 reads "ScoreCellEntry(4,1,1)".
  calls.push_back("ScoreCellEntry(" + std::to_string(column) + "," + std::to_string(row) + "," +
                  (correct ? "1" : "0") + ")");
  return scorePoints;
}

void RecordingGame::ResetBoardForNewGame() {
  calls.push_back("ResetBoardForNewGame");
}

void RecordingGame::LoadGeneratedBoard(const CGeneratorJob&) {
  calls.push_back("LoadGeneratedBoard");
}

void RecordingGame::ShowBoardDescription(const BoardSeed& seed) {
  calls.push_back(std::string("ShowBoardDescription(") + seed.SeedText().data() + ")");
}

void RecordingGame::OnGenerationFinished(bool dismissStats) {
  calls.push_back(std::string("OnGenerationFinished(") + (dismissStats ? "1" : "0") + ")");
}
