/*
 * Runs the object world against objects and a controller that append lines to a shared log, so the
 * order of a whole pass is checked as one list. The world holds numbered groups, owns what is
 * added to them and deletes it, so the log has to outlive the world. A pass also depends on two
 * globals, the index of the inner collision loop and the stylus consumed flag, which the logging
 * objects can change to steer the loop that calls them. The fixture has a world of its own; the
 * first test reads the global one.
 */
#include "tessel/ui/core/object_world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tessel/ui/core/input_state.h"

namespace {

using Log = std::vector<std::string>;

// An object that writes every call made on it into a shared log.
class LoggingObject : public CTsWorldObject {
 public:
  LoggingObject(Log* log, std::string name) : m_log(log), m_name(std::move(name)) {}
  ~LoggingObject() override { m_log->push_back("delete " + m_name); }
  void DrawOverlay() override { m_log->push_back("overlay " + m_name); }
  void Draw() override { m_log->push_back("draw " + m_name); }
  void OnStylus() override {
    m_log->push_back("stylus " + m_name);
    // This flag is global and outlasts the pass: once set, later passes stop too until someone
    // clears it.
    if (m_consumesStylus) g_stylusState.m_consumed = true;
  }
  void CollideWith(CTsWorldObject* other) override {
    m_log->push_back(m_name + " hits " + static_cast<LoggingObject*>(other)->m_name);
    // 1000 lies past the end of any group built here, so the inner loop ends for this object; the
    // next outer object starts it again at the first.
    if (m_skipRestOfGroup) g_collideIndexA = 1000;
  }
  void Update(int32_t a, int32_t b, int32_t c, int32_t x, int32_t y, int32_t value) override {
    // The digits are run together: Update(1, 2, 3) with x and y at 0 and the controller's 7 logs
    // "12300 7".
    m_log->push_back("update " + m_name + " " + std::to_string(a) + std::to_string(b) + std::to_string(c) +
                     std::to_string(x) + std::to_string(y) + " " + std::to_string(value));
  }

  Log* m_log;
  std::string m_name;
  bool m_consumesStylus = false;
  bool m_skipRestOfGroup = false;
};

class LoggingController : public CTsWorldController {
 public:
  explicit LoggingController(Log* log) : m_log(log) {}
  ~LoggingController() override { m_log->push_back("delete controller"); }
  int32_t Command(int32_t a, int32_t b, int32_t c) override { return a + b + c; }
  int32_t Value() override { return 7; }
  void OnUpdate(int32_t a, int32_t b, int32_t c) override {
    m_log->push_back("hook " + std::to_string(a) + std::to_string(b) + std::to_string(c));
  }

  Log* m_log;
};

class ObjectWorldTest : public ::testing::Test {
 protected:
  LoggingObject* Add(int group, const std::string& name) {
    auto* o = new LoggingObject(&log_, name);
    world_.Group(group)->Add(o);
    return o;
  }
  // Destroyed after the world, whose objects write into it.
  Log log_;
  CTsObjectWorld world_;
};

TEST(ObjectWorldStatic, StartsEmptyWithRoomForEightPerGroupAndNoController) {
  for (int n = 1; n <= CTsObjectWorld::kGroups; ++n) {
    ASSERT_NE(g_objectWorld.Group(n), nullptr);
    EXPECT_EQ(g_objectWorld.Group(n)->Count(), 0);
    EXPECT_EQ(g_objectWorld.Group(n)->m_capacity, 8);
  }
  // Groups are numbered from 1 to 10, so the numbers on either side give null.
  EXPECT_EQ(g_objectWorld.Group(0), nullptr);
  EXPECT_EQ(g_objectWorld.Group(11), nullptr);
  EXPECT_EQ(g_objectWorld.GetController(), nullptr);
  EXPECT_EQ(g_objectWorldHolder.m_world, &g_objectWorld);
}

TEST_F(ObjectWorldTest, AnEmptyWorldWithoutControllerDoesNothing) {
  world_.Update(1, 2, 3);
  world_.Draw();
  world_.Stylus();
  EXPECT_EQ(world_.Forward(1, 2, 3), 0);
  world_.Reset();
  EXPECT_TRUE(log_.empty());
}

TEST_F(ObjectWorldTest, UpdateRunsTheHookThenGroupsLastFirstAndDestroysTheDeadForGood) {
  world_.SetController(new LoggingController(&log_));
  Add(1, "a");
  // A dead object is not updated but deleted when its turn comes. Going from the last index down,
  // removing "b" at index 1 leaves "a" at index 0 in place, so it is still updated.
  Add(1, "b")->m_dead = true;
  Add(1, "c");
  Add(9, "z");
  // Group 10 draws only; it is not updated.
  Add(10, "top");

  world_.Update(1, 2, 3);
  EXPECT_EQ(log_, (Log{"hook 123", "update c 12300 7", "delete b", "update a 12300 7", "update z 12300 7"}));
  EXPECT_EQ(world_.Group(1)->Count(), 2);

  log_.clear();
  world_.Update(4, 5, 6);
  EXPECT_EQ(log_, (Log{"hook 456", "update c 45600 7", "update a 45600 7", "update z 45600 7"}));
  EXPECT_EQ(world_.Forward(1, 2, 3), 6);
}

TEST_F(ObjectWorldTest, UpdateCollidesTheFixedPairsEachBOuterEachAInner) {
  Add(2, "2a");
  Add(2, "2b");
  Add(3, "3a");
  Add(3, "3b");
  for (int n : {4, 5, 6, 7, 8}) Add(n, std::to_string(n));
  world_.Update(0, 0, 0);
  Log hits;
  for (const std::string& line : log_)
    if (line.find(" hits ") != std::string::npos) hits.push_back(line);
  // The outer group's object comes first in a line, since it receives the call with the inner one
  // as its argument: the pair (2, 3) walks 3a over 2a and 2b, then 3b.
  EXPECT_EQ(hits, (Log{"3a hits 2a", "3a hits 2b", "3b hits 2a", "3b hits 2b",  // (2, 3)
                       "3a hits 4", "3b hits 4",                                // (4, 3)
                       "3a hits 5", "3b hits 5",                                // (5, 3)
                       "2a hits 6", "2b hits 6",                                // (6, 2)
                       "4 hits 6",                                              // (6, 4)
                       "3a hits 8", "3b hits 8",                                // (8, 3)
                       "3a hits 7", "3b hits 7"}));                             // (7, 3)
}

TEST_F(ObjectWorldTest, AnObjectMayMoveTheCollisionLoopOn) {
  Add(1, "a1");
  Add(1, "a2");
  Add(2, "b1")->m_skipRestOfGroup = true;
  Add(2, "b2");
  world_.Collide(1, 2);
  // b1 drops out after a1 and does not meet a2; b2 still meets both.
  EXPECT_EQ(log_, (Log{"b1 hits a1", "b2 hits a1", "b2 hits a2"}));
}

TEST_F(ObjectWorldTest, DrawGoesLastFirstThroughGroupsOneToNineThenOverlaysGroupTen) {
  Add(10, "t1");
  Add(10, "t2");
  Add(2, "b");
  Add(1, "a1");
  Add(1, "a2");
  Add(9, "s");
  world_.Draw();
  EXPECT_EQ(log_, (Log{"draw a2", "draw a1", "draw b", "draw s", "overlay t2", "overlay t1"}));
}

TEST_F(ObjectWorldTest, StylusReachesGroupNineInOrderUntilConsumed) {
  Add(8, "other");
  Add(9, "s1");
  Add(9, "s2")->m_consumesStylus = true;
  Add(9, "s3");
  // Cleared by hand because an earlier test in the same process may have left the global flag set.
  g_stylusState.m_consumed = false;
  world_.Stylus();
  EXPECT_EQ(log_, (Log{"stylus s1", "stylus s2"}));
  log_.clear();
  // The flag that s2 set is still up, so a new pass reaches nobody, not even s1.
  world_.Stylus();
  EXPECT_TRUE(log_.empty());
}

TEST_F(ObjectWorldTest, ClearEmptiesTheGroupsInItsOrderThenDeletesTheController) {
  for (int n = 1; n <= 10; ++n) Add(n, std::to_string(n));
  world_.SetController(new LoggingController(&log_));
  world_.Clear();
  // The order is fixed but not numeric, with group 2 first and group 1 sixth. Destruction, tested
  // below, goes from the last group down instead. In both the controller goes last.
  EXPECT_EQ(log_, (Log{"delete 2", "delete 4", "delete 3", "delete 5", "delete 6", "delete 1", "delete 7",
                       "delete 8", "delete 9", "delete 10", "delete controller"}));
  EXPECT_EQ(world_.GetController(), nullptr);
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(world_.Group(n)->Count(), 0);
}

TEST_F(ObjectWorldTest, DestructionGoesFromTheLastGroupToTheFirst) {
  Log log;
  {
    CTsObjectWorld world;
    world.Group(1)->Add(new LoggingObject(&log, "1"));
    world.Group(5)->Add(new LoggingObject(&log, "5"));
    world.Group(10)->Add(new LoggingObject(&log, "10"));
    world.SetController(new LoggingController(&log));
  }
  EXPECT_EQ(log, (Log{"delete 10", "delete 5", "delete 1", "delete controller"}));
}

}  // namespace
