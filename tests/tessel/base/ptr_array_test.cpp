/*
 * Checks how a growable array of object pointers keeps its order, owns its elements and tracks its
 * cursor, together with its raw-block variant, its link elements and its shell sort. Fill adds one
 * named object per letter and Names reads the order back as a string, so each expectation is a
 * short word. Objects given a log write their name into it when destroyed, which makes both the
 * fact and the order of deletion visible. Sorting goes through a comparator that exchanges its
 * operands and its answer with the array through fields of the array.
 */
#include "tessel/base/ptr_array.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tessel/base/delegate.h"

namespace {

// Records its destruction in a shared log.
class Tracked : public CTsObject {
 public:
  Tracked(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) {}
  ~Tracked() override {
    // A null log makes the destruction silent, for tests that look only at order.
    if (m_log) m_log->push_back(m_name);
  }
  std::string m_name;
  std::vector<std::string>* m_log;
};

// Casts each slot to Tracked and reads it without a null check, so call it only while the array
// holds Tracked objects and no null entry.
std::string Names(const CTsPtrArray& a) {
  std::string out;
  for (int i = 0; i < a.Count(); ++i) out += static_cast<Tracked*>(a.m_items[i])->m_name;
  return out;
}

void Fill(CTsPtrArray& a, const std::string& names, std::vector<std::string>* log = nullptr) {
  for (char c : names) a.Add(new Tracked(std::string(1, c), log));
}

TEST(PtrArrayTest, NewArray) {
  CTsPtrArray a;
  EXPECT_EQ(a.m_count, 0);
  EXPECT_EQ(a.m_capacity, 8);
  EXPECT_EQ(a.m_current, -1);
  EXPECT_EQ(a.m_lastAdded, -1);
  EXPECT_EQ(a.m_comparator, nullptr);
}

TEST(PtrArrayTest, GrowsByDoublingAndKeepsOrder) {
  CTsPtrArray a;
  Fill(a, "abcdefgh");
  EXPECT_EQ(a.m_capacity, 8);
  // The ninth element meets a full block of 8, which doubles to 16. m_lastAdded is then 8, an
  // index and not a count.
  Fill(a, "i");
  EXPECT_EQ(a.m_capacity, 16);
  EXPECT_EQ(Names(a), "abcdefghi");
  EXPECT_EQ(a.m_lastAdded, 8);
  // Eight more make 17 elements, one over 16, so the block doubles again to 32.
  Fill(a, "jklmnopq");
  EXPECT_EQ(a.m_capacity, 32);
  EXPECT_EQ(Names(a), "abcdefghijklmnopq");
  // Null is an ordinary entry: it takes index 17 and can be found there. It comes last because
  // Names would dereference it.
  a.Add(nullptr);
  EXPECT_EQ(a.Find(nullptr), 17);
}

TEST(PtrArrayTest, RemoveAtDestroysClosesGapAndMovesCursor) {
  // A cursor at or behind the removed index steps back by one, and one in front of it stays: 3
  // with 2 removed gives 2, 1 with 2 removed stays 1. Removing index 0 under a cursor of 0 leaves
  // -1, the value for no current element.
  struct Case {
    int current;
    int removed;
    int currentAfter;
  } cases[] = {{2, 2, 1}, {1, 2, 1}, {3, 2, 2}, {-1, 0, -1}, {0, 0, -1}, {3, 3, 2}};
  for (const Case& c : cases) {
    std::vector<std::string> log;
    CTsPtrArray a;
    Fill(a, "abcd", &log);
    a.m_current = c.current;
    a.RemoveAt(c.removed);
    EXPECT_EQ(a.m_current, c.currentAfter) << "current " << c.current << " removed " << c.removed;
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], std::string(1, static_cast<char>('a' + c.removed)));
    EXPECT_EQ(a.Count(), 3);
    // The slot freed at the end by closing the gap is nulled, so no stale pointer stays behind the
    // count.
    EXPECT_EQ(a.m_items[3], nullptr);
  }
}

TEST(PtrArrayTest, RemoveAtOutsideTheArrayChangesNothing) {
  std::vector<std::string> log;
  CTsPtrArray a;
  Fill(a, "ab", &log);
  a.m_current = 1;
  // With two elements the valid indexes are 0 and 1; 2 is the first one past the end.
  a.RemoveAt(2);
  a.RemoveAt(-1);
  EXPECT_EQ(Names(a), "ab");
  EXPECT_EQ(a.m_current, 1);
  EXPECT_TRUE(log.empty());
}

TEST(PtrArrayTest, DeleteAllDestroysLastFirstAndKeepsStorage) {
  std::vector<std::string> log;
  CTsPtrArray a;
  Fill(a, "abcdefghij", &log);
  // The null entry has nothing to destroy and so adds no log line, but it counts as the eleventh
  // element.
  a.Add(nullptr);
  a.m_current = 4;
  a.DeleteAll();
  EXPECT_EQ(log, (std::vector<std::string>{"j", "i", "h", "g", "f", "e", "d", "c", "b", "a"}));
  EXPECT_EQ(a.Count(), 0);
  EXPECT_EQ(a.m_capacity, 16);
  EXPECT_EQ(a.m_current, -1);
  Fill(a, "z", &log);
  EXPECT_EQ(Names(a), "z");
}

TEST(PtrArrayTest, DestroyAndDestructorReleaseEverything) {
  std::vector<std::string> log;
  {
    CTsPtrArray a;
    Fill(a, "abc", &log);
    // Unlike DeleteAll, this also gives up the storage, so the next Add has to allocate again.
    a.Destroy();
    EXPECT_EQ(a.m_items, nullptr);
    // Still usable after Destroy.
    Fill(a, "de", &log);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"c", "b", "a", "e", "d"}));
}

TEST(PtrArrayTest, MoveTo) {
  // The index is the element's final position once it has been taken out: moving a to 2 in abcd
  // gives bcad. Index 4 equals the count and is refused, as are negative indexes and objects that
  // are not in the array.
  struct Case {
    int element;
    int index;
    bool moved;
    std::string after;
  } cases[] = {
      {0, 2, true, "bcad"},  {3, 0, true, "dabc"},   {1, 1, true, "abcd"},
      {2, 4, false, "abcd"}, {2, -1, false, "abcd"}, {-1, 1, false, "abcd"},
  };
  for (const Case& c : cases) {
    CTsPtrArray a;
    Fill(a, "abcd");
    // Lives on the stack and is never added, so the array must not delete it.
    Tracked stranger("x", nullptr);
    CTsObject* p = c.element < 0 ? &stranger : a.m_items[c.element];
    EXPECT_EQ(a.MoveTo(p, c.index), c.moved);
    EXPECT_EQ(Names(a), c.after);
  }
}

TEST(PtrArrayTest, LinksDoNotOwnTheirTargets) {
  std::vector<std::string> log;
  Tracked target("t", &log);
  {
    CTsPtrArray links;
    CTsLink* link = links.AddLink();
    EXPECT_EQ(link->m_target, nullptr);
    EXPECT_EQ(links.m_items[0], link);
    // The array owns the link but the link does not own its target. A delete passed on to this
    // stack object would put "t" in the log, which is checked while the target is still alive.
    link->m_target = &target;
  }
  EXPECT_TRUE(log.empty());
}

TEST(PtrArrayTest, RawArrayFreesItsBlocks) {
  struct Glyph {
    int x, y;
  };
  CTsRawPtrArray a;
  for (int i = 0; i < 20; ++i) a.Add(new Glyph{i, i});
  // The null is entry 21, after growth from 8 through 16 to 32.
  a.Add(static_cast<void*>(nullptr));
  EXPECT_EQ(a.m_capacity, 32);
  EXPECT_EQ(static_cast<Glyph*>(a.m_items[19])->x, 19);
  a.RemoveAt(0);
  EXPECT_EQ(static_cast<Glyph*>(a.m_items[0])->x, 1);
  a.FreeAll();
  EXPECT_EQ(a.Count(), 0);
  a.Add(new Glyph{1, 2});
  // The leak checker of the sanitizer build sees whether the destructor frees it.
}

// Orders Tracked elements by name through the array's operand fields.
class NameOrder {
 public:
  explicit NameOrder(CTsPtrArray* array) : m_array(array) {}
  int Compare(const CTsEventArgs&) {
    ++m_calls;
    const auto* first = static_cast<Tracked*>(m_array->m_sortFirst);
    const auto* second = static_cast<Tracked*>(m_array->m_sortSecond);
    // The answer is true when the second operand belongs strictly before the first. Equal names
    // give false, and the sort reads this field, since the return value is 0 either way.
    m_array->m_sortVerdict = second->m_name < first->m_name;
    return 0;
  }
  CTsPtrArray* m_array;
  int m_calls = 0;
};

TEST(PtrArrayTest, SortShell) {
  const struct Case {
    std::string in, out;
  } cases[] = {
      {"cab", "abc"},
      {"", ""},
      {"x", "x"},
      {"abcdefgh", "abcdefgh"},
      {"jihgfedcba", "abcdefghij"},
      {"babab", "aabbb"},
      {"zyaxbwcvdu", "abcduvwxyz"},
  };
  for (const Case& c : cases) {
    CTsPtrArray a;
    Fill(a, c.in);
    NameOrder order(&a);
    // The delegate and the order object are locals of this pass; the array only borrows the
    // comparator and must not free it.
    CTsMethodDelegate comparator = CTsMethodDelegate::Bind<&NameOrder::Compare>(&order);
    a.m_comparator = &comparator;
    PtrArraySortShell(&a);
    EXPECT_EQ(Names(a), c.out) << c.in;
  }
}

TEST(PtrArrayTest, SortWithoutComparatorDoesNothing) {
  CTsPtrArray a;
  Fill(a, "cab");
  PtrArraySortShell(&a);
  EXPECT_EQ(Names(a), "cab");
  PtrArraySortShell(static_cast<CTsPtrArray*>(nullptr));
}

}  // namespace
