#pragma once

#include <cstdint>

// The board generator's one source of randomness: a linear congruential
// generator whose sequence is part of every generated board's identity, so
// the constants and the order of steps must never change.

inline constexpr uint32_t kLcgMultiplier = 1103515245u;
inline constexpr uint32_t kLcgIncrement = 12345u;

// Owned by a running generation; zero at start.
extern uint32_t g_lcgState;

// One step of the generator on a caller's state (arithmetic modulo 2^32).
constexpr uint32_t LcgNext(uint32_t state) {
  return state * kLcgMultiplier + kLcgIncrement;
}

// Steps a caller's state and returns the new state.
inline uint32_t LcgStep(uint32_t& state) {
  state = LcgNext(state);
  return state;
}

// Steps a caller's state and returns a value in [0, n); n must be at least 1.
inline uint32_t LcgDraw(uint32_t& state, uint32_t n) {
  return LcgStep(state) % n;
}

// The same on g_lcgState.
uint32_t LcgStep();
uint32_t LcgDraw(uint32_t n);
void LcgSeed(uint32_t seed);

// The new-game dialog's random six-digit seed from the tick count. It works on
// a local state: g_lcgState belongs to a generation that may be running.
constexpr int32_t RandomSeedFromTicks(uint32_t tickCount) {
  return static_cast<int32_t>(LcgNext(tickCount) % 1000000u);
}
