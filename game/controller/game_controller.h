// The game controller: free functions over the game state flags
// (model/game_flags.h) that decide what happens when a game starts, when a
// digit is scored, when the board is redrawn and when the game is solved.
// It drives the game screen's frames through the game screen link and the
// engine through the game document; the engine calls back through the
// CGameLink that InstallGameController puts in place.
//
// UI thread only, except LoadGeneratedBoard (see there).
#pragma once

#include "model/options.h"

class CGeneratorJob;
class CPlayBoard;

// Puts the controller's operations behind the engine's game link, the audio
// manager behind the options' sound switch and the frame loop's rate behind
// the generator's frame-rate hook. UninstallGameController takes all three
// back out.
void InstallGameController();
void UninstallGameController();
// The options' mute hook that InstallGameController put in place, or null.
OptionsMuteHook InstalledMuteHook();

// The state of the current game as a fresh start has it: no board
// generated; edit mode, Blackout, Scramble, scoring, timing and the pause
// off; score and last change 0. The move-trail flag is left alone.
void ResetGameState();

// Switches g_gameMode (the only writer of it and of g_previousGameMode);
// leaving mode 4 brings the player's board back from the snapshot.
void SetGameMode(int mode);

// Deletes every hint step, clears the hint marks of all cells, redraws the
// board and refreshes the toolbar.
void ClearHintsAndRefresh();
void RefreshToolbar();
// The hint marks again; with the "Enable auto-pencil" option, outside a
// Scramble game, every cell shows its possible digits.
void RefreshCellMarks(int flag);
// Every cell from the document, the board redrawn, the toolbar refreshed,
// the mute switch following the sound option, the board's description.
void RefreshBoard();
// One cell control's own record from the document.
void UpdateCell(int column, int row);
void SyncSoundAndDescription();
void ShowScore();
void StopTiming();
void StopScoring();

// The solution layer from the board's values by brute force (two solutions
// at most; without one the values stand). Nothing in Greater/Less mode,
// whose solution comes with the board, and nothing while another solve (a
// generation) holds the solver: the board it hands over brings its own.
void SolveBoardValues(CPlayBoard& board);
// The board back to its givens, with the solution the givens have (unless
// Greater/Less, whose solution comes with the board), an empty history and
// no hints.
void ResetBoardToGivens();

// Starts play on the current board: the running game's variations from the
// options, the board back to its givens, timing on, scoring in a Scramble
// game, play mode.
void GameStart();

// Scores one digit entry; nothing (0) while scoring is off. Returns the
// points at stake: the cell's points, or 50 for a wrong entry on a cell
// worth nothing.
int ScoreCellEntry(int column, int row, bool correct);

// In a Scramble game in play mode, every cell's tier and points from a
// rating step and the board's Scramble ticks restarted; otherwise only a
// redraw. A rating the solver cannot run now (a generation holds it) leaves
// the points as they were.
void PrepareScramblePoints();
void ClearCellPoints();
// Blinks the cells of tier (tier + 10 while lit); sound 123 when a blink
// ends.
void BlinkTier(int tier);

// The after-move check: refresh, hide the number pad (unless it stays open
// for pencil marks), and in play mode a board equal to its solution is
// solved.
void CheckSolved();
void ShowSolvedMessage();

// The engine's calls (through the game link).
void ResetBoardForNewGame();
// The batch hand-over: the job's board into the document's layers, nothing
// else. Runs on the UI thread while GenerateDailyBoards waits.
void LoadGeneratedBoard(const CGeneratorJob& job);

// The five daily boards, levels 1 to 5, from the new-game dialog's seed;
// blocks until the last one is in the document.
void GenerateDailyBoards();

// True while the game must not start a solve of its own or let the player
// change the board: a generation is searching (it owns the solver and is
// about to replace the board). Its hand-over is not blocked.
bool GenerationBlocksPlay();
