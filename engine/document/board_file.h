#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/document/board_seed.h"

class CPlayBoard;

// The saved-board text format: the givens (nine lines of nine digits), a tag,
// the player's digits, the pencil marks, on Greater/Less boards the relation
// layers, and the seed text. Lines end in "\r\n" except the last. Nine lines
// of givens alone are read as a bare puzzle.

// What a saved board holds, read from text and checked; nothing applied yet.
struct SavedBoardText {
  bool bare = true;               // givens only: no tag followed them
  uint8_t givens[81] = {};        // the given's digit, 0 for no given
  uint8_t playerValues[81] = {};  // the player's digits, 0 for none
  uint16_t pencil[81] = {};       // pencil masks, bit set = not pencilled (511 when bare)
  bool hasRelations = false;      // a "[BoardGL]" section was read
  uint16_t glRelation[81] = {};   // 0 to 9
  uint8_t glFlag[81] = {};        // 0 or 1
  BoardSeed seed;                 // read from "[Seed]" unless bare
};

// Reads the tokens of a saved board. Fails (false) on a missing or short
// token, a token over 255 characters, a wrong heading, a character with no
// meaning at its place, or a player's digit on a given; out is then partly
// filled and must not be used.
bool ReadSavedBoardText(std::string_view text, SavedBoardText& out);
bool ReadSavedBoardText(std::FILE* stream, SavedBoardText& out);

// Reads a saved board into board and seed. On failure both stay exactly as
// they were. A bare puzzle sets the seed to 0 and the level to Custom.
bool ParseSavedBoard(std::string_view text, CPlayBoard& board, BoardSeed& seed);
bool ParseSavedBoard(std::FILE* stream, CPlayBoard& board, BoardSeed& seed);

// The text of board and seed; the "[BoardGL]" section only in Greater/Less
// mode, whose tag the file then carries.
std::string FormatSavedBoard(const CPlayBoard& board, const BoardSeed& seed, bool glMode);
// Writes that text to an open stream, which stays open. False on a write error.
bool WriteSavedBoard(std::FILE* stream, const CPlayBoard& board, const BoardSeed& seed, bool glMode);
