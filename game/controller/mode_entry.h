// Entering each of the four game modes: the mode switch, the board made
// ready for it, and the play screen's controls shown, hidden and pressed
// for it.
//
// UI thread only.
#pragma once

// Mode 2: a board is entered or a new game chosen. The board goes back to
// its givens, the history is emptied, timing and scoring stop.
void EnterEditMode();
// Mode 3: the board stays as it is.
void EnterPlayMode();
// Mode 1: load and save.
void EnterFileMode();
// Mode 4: the solution is shown; timing and scoring stop.
void EnterSolutionMode();
