/*
 * Checks a holder that keeps one current state and switches by calling Leave on the old state and
 * then Enter on the new one. Recorder states write each call, with the other state and the
 * argument, into a shared log, so the order of a switch can be compared as text. The holder can
 * also follow a state's next link, and its archive record carries a version but no state.
 */
#include "tessel/base/state_holder.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tessel/base/archive.h"

namespace {

class Recorder : public CTsState {
 public:
  Recorder(std::string name, std::vector<std::string>* log, int result)
      : m_name(std::move(name)), m_log(log), m_result(result) {}
  int Enter(CTsState* previous, intptr_t argument) override {
    m_log->push_back(m_name + ".enter(" + NameOf(previous) + "," + std::to_string(argument) + ")");
    // SetState hands this result back to its caller, hence the distinct 11 and 22.
    return m_result;
  }
  void Leave(CTsState* next, intptr_t argument) override {
    m_log->push_back(m_name + ".leave(" + NameOf(next) + "," + std::to_string(argument) + ")");
  }
  static std::string NameOf(CTsState* s) { return s ? static_cast<Recorder*>(s)->m_name : "null"; }

  std::string m_name;
  std::vector<std::string>* m_log;
  int m_result;
};

TEST(StateHolderTest, SwitchesWithLeaveThenEnter) {
  std::vector<std::string> log;
  Recorder a("a", &log, 11), b("b", &log, 22);
  CTsStateHolder holder;
  EXPECT_EQ(holder.GetState(), nullptr);
  EXPECT_EQ(holder.SetState(&a, 5), 11);
  EXPECT_EQ(log, std::vector<std::string>{"a.enter(null,5)"});
  EXPECT_EQ(holder.SetState(&b, 6), 22);
  EXPECT_EQ(holder.GetState(), &b);
  EXPECT_EQ(log, (std::vector<std::string>{"a.enter(null,5)", "a.leave(b,6)", "b.enter(a,6)"}));
  log.clear();
  // A null state is refused: the result is 0, the current state gets no Leave and stays in place.
  EXPECT_EQ(holder.SetState(nullptr, 1), 0);
  EXPECT_EQ(holder.GetState(), &b);
  EXPECT_TRUE(log.empty());
}

TEST(StateHolderTest, AdvanceFollowsTheNextLink) {
  std::vector<std::string> log;
  Recorder a("a", &log, 0), b("b", &log, 0);
  CTsStateHolder holder;
  EXPECT_FALSE(holder.Advance());
  holder.SetState(&a, 0);
  log.clear();
  EXPECT_FALSE(holder.Advance());
  EXPECT_EQ(holder.GetState(), &a);
  EXPECT_TRUE(log.empty());
  a.m_next = &b;
  EXPECT_TRUE(holder.Advance());
  EXPECT_EQ(holder.GetState(), &b);
  EXPECT_EQ(log, (std::vector<std::string>{"a.leave(b,0)", "b.enter(a,0)"}));
}

TEST(StateHolderTest, RecordIsAVersionOnly) {
  // The filler shows that only two bytes are written, the version 1 with its low byte first.
  std::vector<uint8_t> buf(4, 0xCC);
  CTsStateHolder holder;
  CTsArchive ar;
  ar.BeginWrite(buf.data(), buf.size());
  EXPECT_TRUE(holder.Serialize(ar));
  EXPECT_EQ(ar.GetSize(), 2u);
  EXPECT_EQ(buf, (std::vector<uint8_t>{0x01, 0x00, 0xCC, 0xCC}));

  // Version 7 is accepted as well, so reading checks only that two bytes are there; one byte
  // fails.
  const uint8_t other[] = {0x07, 0x00};
  ar.BeginRead(other, sizeof other);
  EXPECT_TRUE(holder.Serialize(ar));
  EXPECT_EQ(ar.GetSize(), 2u);
  ar.BeginRead(other, 1);
  EXPECT_FALSE(holder.Serialize(ar));
}

}  // namespace
