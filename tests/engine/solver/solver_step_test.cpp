/*
 * Exercises the global pool of solver step records through allocation, release, exhaustion and
 * reset. One chain holds the used records first and the free ones after them: forward leads from
 * the oldest used record into the free part, and next leads back. The tests allocate a few
 * records, release some and compare count, newest, firstFree and the links. Since all of this is
 * global state, the expected indices rely on the fixture restoring index order.
 */
#include "engine/solver/solver_step.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Follows next from the newest record to the oldest; a pool with nothing in use gives an empty
// vector.
std::vector<SolverStep*> UsedNewestFirst() {
  std::vector<SolverStep*> used;
  for (SolverStep* q = g_solverStepPool.newest; q; q = q->next) used.push_back(q);
  return used;
}

// Initialises on both sides of a test, because SolverStepPoolReset alone would keep a chain order
// changed by earlier releases.
class SolverStepPoolTest : public ::testing::Test {
 protected:
  void SetUp() override { SolverStepPoolInit(); }
  void TearDown() override { SolverStepPoolInit(); }
};

TEST_F(SolverStepPoolTest, AllocatesInIndexOrderAndReleasesTheNewest) {
  SolverStep* a = SolverStepAllocate();
  SolverStep* b = SolverStepAllocate();
  EXPECT_EQ(a, &g_solverSteps[0]);
  EXPECT_EQ(b, &g_solverSteps[1]);
  EXPECT_EQ(g_solverStepPool.count, 2);
  EXPECT_EQ(UsedNewestFirst(), (std::vector<SolverStep*>{b, a}));
  SolverStepReleaseNewest(b);
  EXPECT_EQ(g_solverStepPool.count, 1);
  // The released record is the next one handed out.
  EXPECT_EQ(SolverStepAllocate(), b);
}

TEST_F(SolverStepPoolTest, AllocationClearsTheRecord) {
  SolverStep* a = SolverStepAllocate();
  a->type = kStepNRule;
  a->extra[3] = 9;
  a->needed = a->visited = 1;
  // Column 4, row 7 lies in box 7 at position 3 * (7 % 3) + 4 % 3 = 4, hence bit 4 in both
  // byRow[7] and byBox[7].
  SolverStep::MarkCell(a, 4, 7);
  EXPECT_EQ(a->byRow[7], 1 << 4);
  EXPECT_EQ(a->byColumn[4], 1 << 7);
  EXPECT_EQ(a->byBox[7], 1 << 4);
  SolverStepReleaseNewest(a);
  SolverStep* again = SolverStepAllocate();
  ASSERT_EQ(again, a);
  EXPECT_EQ(again->type, 0);
  EXPECT_EQ(again->extra[3], 0);
  EXPECT_FALSE(again->needed || again->visited);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(again->byRow[i] | again->byColumn[i] | again->byBox[i], 0);
}

TEST_F(SolverStepPoolTest, FullPoolHandsOutTheUnlinkedScratchRecord) {
  // The pool size is 400, but one less can be in use; from the 400th request on, the same scratch
  // record comes back and count stays at 399.
  for (int i = 0; i < kSolverStepPoolSize - 1; ++i) ASSERT_FALSE(IsScratchStep(SolverStepAllocate()));
  EXPECT_EQ(g_solverStepPool.count, 399);
  SolverStep* scratch = SolverStepAllocate();
  EXPECT_TRUE(IsScratchStep(scratch));
  EXPECT_EQ(scratch->next, nullptr);
  EXPECT_EQ(SolverStepAllocate(), scratch);
  // Releasing the scratch record changes nothing.
  SolverStepReleaseNewest(scratch);
  SolverStepRelease(scratch);
  EXPECT_EQ(g_solverStepPool.count, 399);
  EXPECT_EQ(UsedNewestFirst().size(), 399u);
  SolverStepPoolReset();
  EXPECT_EQ(g_solverStepPool.count, 0);
  EXPECT_EQ(g_solverStepPool.newest, nullptr);
  EXPECT_EQ(SolverStepAllocate(), &g_solverSteps[0]);
}

TEST_F(SolverStepPoolTest, ReleasingAnyRecordKeepsTheChainWhole) {
  SolverStep* r[5];
  for (SolverStep*& s : r) s = SolverStepAllocate();
  SolverStepRelease(r[2]);  // from the middle
  SolverStepRelease(r[0]);  // the oldest
  EXPECT_EQ(UsedNewestFirst(), (std::vector<SolverStep*>{r[4], r[3], r[1]}));
  EXPECT_EQ(g_solverStepPool.count, 3);
  // Not the newest: each went in right after the first free record.
  EXPECT_EQ(g_solverStepPool.firstFree, &g_solverSteps[5]);
  // By index, the free part read 5, 2, 6 after the first release; r[0] then went in behind 5,
  // giving 5, 0, 2, 6.
  EXPECT_EQ(g_solverStepPool.firstFree->forward, r[0]);
  EXPECT_EQ(r[0]->forward, r[2]);
  SolverStepRelease(r[4]);  // the newest becomes the first free one
  EXPECT_EQ(g_solverStepPool.firstFree, r[4]);
  // Every record is still reachable exactly once along the chain.
  std::vector<bool> seen(kSolverStepPoolSize, false);
  int n = 0;
  for (SolverStep* q = g_solverStepPool.head; q; q = q->forward, ++n) {
    int index = static_cast<int>(q - g_solverSteps);
    ASSERT_FALSE(seen[index]);
    seen[index] = true;
    if (q->forward) {
      // next has to mirror forward in the free part as well, since this walk does not stop at
      // firstFree.
      ASSERT_EQ(q->forward->next, q);
    }
  }
  EXPECT_EQ(n, kSolverStepPoolSize);
  // Reset frees everything without reordering the chain.
  SolverStep* head = g_solverStepPool.head;
  // The head is r[1] by now, as r[0] moved into the free part, so the next allocation is not
  // g_solverSteps[0].
  SolverStepPoolReset();
  EXPECT_EQ(g_solverStepPool.firstFree, head);
  EXPECT_EQ(SolverStepAllocate(), head);
}

}  // namespace
