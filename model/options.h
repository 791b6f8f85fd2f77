// The game's user options: one global record that every part of the game and
// the engine reads directly and the dialogs write directly. It is loaded from
// and saved into the stored game state through GameOptions::Serialize.
#pragma once

#include <cstdint>

class CTsArchive;

class GameOptions {
 public:
  // The version the writer stores; the reader takes 8 to this one.
  static constexpr int16_t kVersion = 28;
  static constexpr int16_t kOldestVersion = 8;
  static constexpr int kExtremeKinds = 7;
  static constexpr int kHintKinds = 9;
  // The options dialog edits each eXtreme count within this range.
  static constexpr int16_t kExtremeCountLimit = 9;

  GameOptions();

  // Writing stores a version-28 record and fails only when the archive has no
  // room for it. Reading takes a record of any version from 8 to 28; a record
  // of another version, one that runs past the end of the archive or one that
  // holds a value the options cannot take leaves every field, the sound switch
  // and g_skipSplash as they were and returns false.
  bool Serialize(CTsArchive& archive);

  // Byte fields are flags, 0 or 1.
  uint8_t ensurePureLogic;
  uint8_t keepNumberPadOpen;
  // Point, vertical, horizontal, quad: at most one is set.
  uint8_t symmetry[4];
  uint8_t highlightIncorrect;
  uint8_t highlightMistakes;
  uint8_t numbersOverHighlights;
  uint8_t saveNameIsSeed;
  uint8_t showStatsAfterGeneration;
  uint8_t autoPencil;
  uint8_t autoPencilRemove;
  uint8_t soundOn;
  uint8_t stickyPencil;
  uint8_t pencilHintSolves;
  uint8_t autoComplete;
  uint8_t glMode;
  uint8_t blackout;
  uint8_t scramble;
  int32_t spareValue1;
  // 24-bit RGB with red in the low byte.
  int32_t digitColour;
  int32_t pencilColour;
  int32_t spareValue2;
  // Index of the board's tile in the background strip.
  int32_t boardStyle;
  uint8_t tintRegions;
  uint8_t showSplash;
  uint8_t screenshotOnHelp;
  // Triples, Quads+, X-Wings, XY-Wings, Swordfish, Jellyfish, Colours.
  int16_t extremeMin[kExtremeKinds];
  int16_t extremeMax[kExtremeKinds];
  // Projection, NRule Pair, NRule Triple, NRule Quad+, XWing, XYWing,
  // Swordfish, Jellyfish, Colour.
  uint8_t showHintKinds[kHintKinds];
};

extern GameOptions g_options;

// Set by every successful options read to the inverse of showSplash; the
// splash screen ends at once while it is set.
extern uint8_t g_skipSplash;

// The options reader applies the sound switch through this hook, with
// muted = !soundOn. The game installs one at start-up that passes it to the
// audio manager; without one the switch is only stored.
using OptionsMuteHook = void (*)(bool muted);
void SetOptionsMuteHook(OptionsMuteHook hook);
