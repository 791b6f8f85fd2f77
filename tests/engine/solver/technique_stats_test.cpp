/*
 * Tests how technique statistics turn into a difficulty level and how tracing a step record fills
 * those statistics. Rating works on a TechniqueStats filled by hand. The trace tests build a short
 * list of used records in the global pool, call TraceStep on the newest and check the points
 * returned, the needed marks on older records and the counters. TraceStep writes to the object
 * last given to SetTraceStats, so the fixture must set it before a trace.
 */
#include "engine/solver/technique_stats.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/solver/solver_step.h"

namespace {

// The hardest technique present decides the level. Flags 0x00A0 combine 0x0080 with the pair's
// 0x0020, which alone rates 4, so the result 5 shows that the harder one is tested first.
// Projections raise only the classic level: one gives 2 and two give 3, while the greater/less
// level stays at 1.
TEST(TechniqueStatsTest, RateLevelFirstMatchWins) {
  struct Case {
    const char* name;
    uint16_t flags, projections, reductions, isolations;
    int classic, greaterLess;
  } cases[] = {
      {"nothing", 0, 0, 0, 0, 1, 1},
      {"singles and eliminations", 0x0003, 0, 0, 0, 1, 1},
      {"one projection", 0x0010, 1, 0, 0, 2, 1},
      {"two projections", 0x0010, 2, 0, 0, 3, 1},
      {"isolation", 0x0004, 0, 0, 3, 2, 2},
      {"reduction", 0x0008, 0, 1, 0, 3, 3},
      {"pair", 0x0020, 0, 0, 0, 4, 4},
      {"triple", 0x0040, 0, 0, 0, 4, 4},
      {"quad", 0x0800, 0, 0, 0, 4, 4},
      {"x-wing over a pair", 0x00A0, 0, 0, 0, 5, 5},
      {"xy-wing", 0x0400, 0, 0, 0, 5, 5},
      {"colours", 0x1000, 0, 0, 0, 5, 5},
      {"greater/less direct alone", 0x4000, 0, 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    TechniqueStats s{};
    s.flags = c.flags;
    s.projections = c.projections;
    s.reductions = c.reductions;
    s.isolations = c.isolations;
    EXPECT_EQ(s.RateLevel(false), c.classic) << c.name;
    EXPECT_EQ(s.RateLevel(true), c.greaterLess) << c.name;
  }
  TechniqueStats s{};
  // The letter M comes from the projection count alone, as flags is still 0. The count stays at 2
  // below, so X also shows that the flag outranks it.
  s.projections = 2;
  EXPECT_EQ(std::u16string(s.LevelLetter(false)), u"M");
  s.flags = 0x0100;
  EXPECT_EQ(std::u16string(s.LevelLetter(false)), u"X");
  TechniqueStats copy{};
  copy.CopyFrom(s);
  EXPECT_EQ(copy.flags, 0x0100);
  EXPECT_EQ(copy.projections, 2);
}

// Synthetic used lists for the trace rules of the techniques that live in
// files of their own: records are allocated oldest first.
class TraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SolverStepPoolInit();
    SetTraceStats(&stats_);
  }
  void TearDown() override {
    // stats_ dies with the fixture, so the global pointer to it has to be dropped first.
    SetTraceStats(nullptr);
    SolverStepPoolInit();
  }

  // Allocates a record and marks the given (column, row) cells as changed by it. The digit
  // argument is a zero-based digit for eliminations and fish, but a mask of digits for N-rules and
  // greater/less deductions.
  static SolverStep* Record(int32_t type, int digit, std::initializer_list<std::pair<int, int>> cells,
                            int32_t unitKind = 0, int unitIndex = 0) {
    SolverStep* r = SolverStepAllocate();
    r->type = type;
    r->digit = static_cast<uint16_t>(digit);
    r->unitKind = unitKind;
    r->unitIndex = static_cast<uint16_t>(unitIndex);
    for (auto [c, r2] : cells) SolverStep::MarkCell(r, c, r2);
    return r;
  }

  TechniqueStats stats_{};
};

TEST_F(TraceTest, FishTracesEveryOlderRecordOfItsDigit) {
  SolverStep* same = Record(kStepElimination, 4, {{0, 0}}, kUnitRow, 0);
  SolverStep* other = Record(kStepElimination, 5, {{1, 1}}, kUnitRow, 1);
  // An N-rule whose subset does not hold the digit removed it somewhere.
  SolverStep* subset = Record(kStepNRule, 0x003, {{2, 2}}, kUnitBox, 0);
  // Mask 0x010 is bit 4, the digit of the fish, so this record is passed over; 0x003 above holds
  // digits 0 and 1 only.
  SolverStep* subsetWith = Record(kStepNRule, 0x010, {{3, 3}}, kUnitBox, 4);
  SolverStep* fish = Record(kStepXWing, 4, {{5, 5}}, kUnitRow, 2);
  // 500 own, 10 for the elimination, 200 for the pair (which finds the
  // elimination already traced).
  EXPECT_EQ(TraceStep(fish), 500 + 10 + 200);
  EXPECT_TRUE(same->needed);
  EXPECT_EQ(same->sub, 1);
  EXPECT_FALSE(other->needed);
  EXPECT_TRUE(subset->needed);
  EXPECT_FALSE(subsetWith->needed);
  EXPECT_EQ(stats_.xWings, 1);
  EXPECT_EQ(stats_.pairs, 1);
  EXPECT_EQ(stats_.eliminations, 1);
  EXPECT_EQ(stats_.flags, kTechXWing | kTechPair | kTechElimination);
  // Visited records count once.
  EXPECT_EQ(TraceStep(fish), 0);
}

// The older records are chosen by cell, not by digit: the elimination of 7 at the second wing
// counts although the wing record's digit is 2, and the elimination of 2 at (6,6) does not.
TEST_F(TraceTest, XYWingTracesWhatRemovedCandidatesAtItsThreeCells) {
  SolverStep* atPivot = Record(kStepElimination, 2, {{4, 4}}, kUnitRow, 4);
  SolverStep* atWing2 = Record(kStepElimination, 7, {{4, 0}}, kUnitColumn, 4);
  SolverStep* elsewhere = Record(kStepElimination, 2, {{6, 6}}, kUnitRow, 6);
  SolverStep* wing = Record(kStepXYWing, 2, {{7, 0}});
  wing->mask = 4;  // pivot (4,4)
  wing->unitIndex = 4;
  // extra holds the two wings as column and row pairs. No older record touches the first wing, so
  // only two eliminations add their 10 points.
  wing->extra[0] = 7;  // first wing (7,4)
  wing->extra[1] = 4;
  wing->extra[2] = 4;  // second wing (4,0)
  wing->extra[3] = 0;
  EXPECT_EQ(TraceStep(wing), 800 + 10 + 10);
  EXPECT_TRUE(atPivot->needed);
  EXPECT_TRUE(atWing2->needed);
  EXPECT_FALSE(elsewhere->needed);
  EXPECT_EQ(stats_.xyWings, 1);
}

TEST_F(TraceTest, GreaterLessIndirectFollowsDeductionsInItsDirection) {
  // Source cell (2,3): unitIndex is 9 x row + column.
  SolverStep* elim = Record(kStepElimination, 0, {{2, 3}}, kUnitRow, 3);
  SolverStep* sameWay = Record(kStepGLDirect, 0x007, {{2, 3}});  // bit 0: excludes small digits
  SolverStep* otherWay = Record(kStepGLDirect, 0x1C0, {{2, 3}});
  // Has the matching bit 0 but lies at another cell, whereas otherWay lies at the source cell but
  // excludes large digits; each fails one of the two conditions.
  SolverStep* apart = Record(kStepGLSingle, 0x001, {{5, 5}});
  SolverStep* indirect = Record(kStepGLIndirect, 0x003, {{3, 3}});
  // Gives 29 for column 2, row 3. This runs along the rows, unlike CellIndex, which would give 9 *
  // 2 + 3 = 21.
  indirect->unitIndex = 9 * 3 + 2;
  // 200 for the step itself, 10 for the elimination at the source cell and 80 for the direct
  // deduction in the same direction.
  EXPECT_EQ(TraceStep(indirect), 200 + 10 + 80);
  EXPECT_EQ(indirect->sub, 1);
  EXPECT_TRUE(elim->needed);
  EXPECT_TRUE(sameWay->needed);
  EXPECT_FALSE(otherWay->needed);
  EXPECT_FALSE(apart->needed);
  EXPECT_EQ(stats_.glIndirect, 1);
  EXPECT_EQ(stats_.glDirect, 1);
  EXPECT_EQ(stats_.flags, kTechGLIndirect | kTechGLDirect | kTechElimination);
}

}  // namespace
