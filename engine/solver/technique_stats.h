// Technique counters of a logical solve, the board's level derived from
// them, and the dependency trace that fills them.
#pragma once

#include <cstdint>

struct SolverStep;

// Technique bits of TechniqueStats::flags.
inline constexpr uint16_t kTechSingle = 0x0001;
inline constexpr uint16_t kTechElimination = 0x0002;
inline constexpr uint16_t kTechIsolation = 0x0004;
inline constexpr uint16_t kTechReduction = 0x0008;
inline constexpr uint16_t kTechProjection = 0x0010;
inline constexpr uint16_t kTechPair = 0x0020;
inline constexpr uint16_t kTechTriple = 0x0040;
inline constexpr uint16_t kTechXWing = 0x0080;
inline constexpr uint16_t kTechSwordfish = 0x0100;
inline constexpr uint16_t kTechJellyfish = 0x0200;
inline constexpr uint16_t kTechXYWing = 0x0400;
inline constexpr uint16_t kTechQuad = 0x0800;
inline constexpr uint16_t kTechColours = 0x1000;
inline constexpr uint16_t kTechGLDirect = 0x4000;
inline constexpr uint16_t kTechGLIndirect = 0x8000;

struct TechniqueStats {
  uint16_t singles;
  uint16_t eliminations;
  uint16_t isolations;
  uint16_t reductions;
  uint16_t projections;
  uint16_t pairs;
  uint16_t triples;
  uint16_t xWings;
  uint16_t xyWings;
  uint16_t swordfish;
  uint16_t jellyfish;
  uint16_t quads;
  uint16_t colours;
  uint16_t stuckRuns;
  uint16_t glSingles;
  uint16_t glDirect;
  uint16_t glIndirect;
  uint16_t clues;
  uint32_t runs;
  uint32_t logicPlacements;
  uint16_t flags;
  char16_t letter[11];  // written by LevelLetter

  // 1 Easy, 2 Regular, 3 Medium, 4 Hard, 5 eXtreme.
  int RateLevel(bool greaterLess) const;
  // "E", "R", "M", "H" or "X" (or "?"), in the letter buffer.
  const char16_t* LevelLetter(bool greaterLess);
  void CopyFrom(const TechniqueStats& other);
  void Clear();
};

// The dependency trace: marks what the record needed
// in the current used list, counts it in the statistics named by
// SetTraceStats, and returns the points.
int TraceStep(SolverStep* record);
// Clears needed and visited on the last placement and every older record of
// the used list, as a trace needs before it starts. Only the trace sets
// those flags between two clears (allocation clears them too, and the hint
// steps' marking of every record ends a solve), so the records it set are
// all there is to clear. Then takes the base eliminations that have become
// the oldest records into the trace's index (engine/solver/solver_step.h).
void ClearTraceMarks(SolverStep* last);
void SetTraceStats(TechniqueStats* stats);
