#pragma once

#include <cstdint>

// engine-probe generate [options]: argv holds the options after the command.
int GenerateCommand(int argc, char** argv);

struct GeneratedBoard {
  int16_t values[81];
  uint16_t solution[81];
  uint16_t glRelation[81];
  uint8_t glFlag[81];
};

// One board from seed and level through the new-game path, with the options
// record as it stands; waits for it.
bool GenerateLikeANewGame(int32_t seed, int32_t level, GeneratedBoard* out);
