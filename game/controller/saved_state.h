// The saved game state: everything the next run needs to go on with the
// game (options, score and flags, the play stopwatch, the mode, the level
// statistics and the document with its board and history), kept as one
// binary registry value.
//
// Record, version 11 as written (little-endian, 16-bit values aligned to 2
// and 32-bit values to 4 from the start of the value):
//
//   0 version 11          88 g_score            99 stopwatch record
//   2 options record      92 g_lastScoreChange 106 game mode (2 or 3)
//  87 padding             96 timing, scoring,  108 level statistics
//                            Scramble bytes    248 document record
//
// The document's cells take 12 bytes on a classic board and 16 (15 for the
// last) in Greater/Less mode, which the stored options say: the record is
// 2248 or 2572 bytes long. Versions 9 and 10 lack the timing byte, version
// 9 also the scoring and Scramble bytes.
//
// The reader takes a record whole or not at all: every part is read into a
// copy and checked (the options, the stopwatch, the mode, the statistics,
// the document's level, digits, masks and moves), and only a record that
// holds up everywhere and ends within the stored value reaches the game.
//
// UI thread only.
#pragma once

#include <cstddef>
#include <cstdint>

class CTsArchive;

constexpr int16_t kGameStateVersion = 11;
// The largest value the reader takes.
constexpr size_t kGameStateReadLimit = 5120;
// The writer's buffer: room for a Greater/Less record.
constexpr size_t kGameStateWriteLimit = 2572;

// Mode numbers as stored: 1 to 4 are kept, anything else is edit mode (2).
int32_t MapStoredMode(int32_t stored);

// Called once while the game screen is built: restores the stored state.
// Nothing stored, a value too long, one cut short or one that does not hold
// up: the defaults stay and are stored at once. A version other than 9 to
// 11: the defaults stay and the next save replaces the value. Either way the
// Scramble points and the board are refreshed afterwards.
void LoadGameState();

// Stores the state as a restart should find it: in file or solution mode,
// the mode the game would return to, with the player's board. The running
// game is left as it is, so saving may happen at any time (the program
// minimised or losing focus, as well as the exit). A game being timed is
// stored with its stopwatch running, whatever holds the clock now (the
// pause message, the minimise, the splash screen). A failed write is
// reported on stderr with its reason; the stored copy stays as it was, and
// the next save tries again. True when the value was written.
bool SaveGameState();

// Writing: the record of the current state into the archive; false when it
// has no room. Reading: the record from the archive, applied to the game
// when it holds up (true); false, with nothing changed, for a record cut
// short, one with a value out of range, or one of a version the reader
// does not know.
bool SerializeGameState(CTsArchive& archive);

// Stores the bytes as the value "V108_State"; true when the store took
// them.
bool WriteGameStateValue(const uint8_t* bytes, size_t length);
