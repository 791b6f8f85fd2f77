/*
 * Applies the header's step and draw to the shared g_lcgState, and seeds it.
 */
#include "engine/generator/random.h"

uint32_t g_lcgState = 0;

uint32_t LcgStep() {
  return LcgStep(g_lcgState);
}

uint32_t LcgDraw(uint32_t n) {
  return LcgDraw(g_lcgState, n);
}

void LcgSeed(uint32_t seed) {
  g_lcgState = seed;
}
