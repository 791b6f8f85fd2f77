// What the player asks for with the play screen's buttons, the board's
// cells, the digit bars and the number pad: new games, play, restart, the
// solution, checking, entries and the hints. Free functions over the
// controller's state; they switch modes through the mode entries.
//
// While a board is being generated the solver belongs to the generator and
// the board is about to be replaced: the commands that solve or change the
// board refuse (sound 134, nothing changed), and so do the solving commands
// whenever the engine reports its solver busy.
//
// UI thread only.
#pragma once

#include <cstdint>

class CTsString;
enum class GameQuestion;

// Fill colours behind the message text.
constexpr uint32_t kQuestionColour = 0x64FFFF;
constexpr uint32_t kFailureColour = 0x6464FF;
constexpr uint32_t kSuccessColour = 0x64FF64;
constexpr uint32_t kPauseColour = 0xC8C8C8;

// Shows text in the game screen's message box with colour behind it and the
// skin's text font (OK only unless withCancel), then connects the answer
// handlers of question.
void AskQuestion(GameQuestion question, const char16_t* text, uint32_t colour, bool withCancel);
// A message without a handler of its own: OK only.
void ShowGameMessage(const CTsString& text, uint32_t colour);

// Leaving file or solution mode: back to play mode when play mode came
// before, otherwise to edit mode.
void ReturnFromFileOrSolution();

void NewGameAtLevel(int level);
void NewBoardCommand();
void FileCommand();
void MenuCommand();
void PlayCommand();
void RestartCommand();
void ShowSolutionCommand();
void ShowSolution();
void HideSolution();
void ClearBoardCommand();
// The board's solutions, at most 1000; a board without exactly one gets a
// FAIL message and sound 134. -1 while the solver is busy (sound 134,
// nothing shown).
int CheckSolutions(bool showStatistics, bool playSound);
void AskRevealCell();

// 1 when the entry changed the board.
int EnterDigitCommand(int column, int row, int digit);
// 1 when the digit is now pencilled.
int TogglePencilMark(int column, int row, int digit, bool withSound);
int SetColourMark(int column, int row, int colour);

void ShowDigitHint(bool advance);
void OnDigitBarChanged(bool pencilBar);
void ShowHintResult();
void AfterBoardLoaded();

// Timing and scoring stop: the stopwatch stopped at 0, both flags off,
// their controls hidden, the board's Scramble ticks stopped.
void StopTimingAndScoring();
// The stopwatch starts counting from where it stands.
void StartStopwatch();

// While the game is timed or scored: the stopwatch held and "PAUSED" shown
// until its OK, whose answer is ResumeFromPause.
void PauseCommand();
void ResumeFromPause();

// The solving the game runs itself. Each takes the solver for its run;
// while it cannot have it the command only plays sound 134.
//
// The hint of a HintRequest over the player's board: 3 cell hints, 5 the
// 3x3 hint.
void SolverHintCommand(int request);
// The full hint: while the game is timed it asks first (its OK answer stops
// timing and scoring, then runs NextStepCommand); otherwise at once.
void FullHintCommand();
// Applies the next logical step, then checks the board.
void NextStepCommand();
void TechniqueHintsCommand();
void PencilHintCommand();
// Solves the one cell (the reveal-cell toggle's tap) and checks the board.
void RevealCellCommand(int column, int row);
// A Scramble game with no tier above 1 left: the next step is solved for
// the player, the board is checked and rated again.
void ScrambleAutoStep();
