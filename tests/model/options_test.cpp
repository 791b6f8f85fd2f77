/*
 * Checks the default options, the exact bytes they are written as, and the reading of records from
 * versions 8 to 28. StateBytes builds old records by hand, the fixture's Read parses them into
 * options that Disturbed has moved off their defaults, and Fields turns both result and
 * expectation into maps for comparison. This shows for each version which fields are read, which
 * are forced to a fixed value and which keep what they had. A successful read also acts outside
 * the object, setting g_skipSplash and calling the mute hook, so the fixture resets both; a
 * refused read must do neither.
 */
#include "model/options.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "tessel/base/archive.h"

namespace {

// Every field by name, so that a mismatch names the field.
std::map<std::string, int64_t> Fields(const GameOptions& o) {
  // A field missing from this list escapes every comparison made through Fields, so a new option
  // has to be added here as well.
  std::map<std::string, int64_t> f = {
      {"ensurePureLogic", o.ensurePureLogic},
      {"keepNumberPadOpen", o.keepNumberPadOpen},
      {"highlightIncorrect", o.highlightIncorrect},
      {"highlightMistakes", o.highlightMistakes},
      {"numbersOverHighlights", o.numbersOverHighlights},
      {"saveNameIsSeed", o.saveNameIsSeed},
      {"showStatsAfterGeneration", o.showStatsAfterGeneration},
      {"autoPencil", o.autoPencil},
      {"autoPencilRemove", o.autoPencilRemove},
      {"soundOn", o.soundOn},
      {"stickyPencil", o.stickyPencil},
      {"pencilHintSolves", o.pencilHintSolves},
      {"autoComplete", o.autoComplete},
      {"glMode", o.glMode},
      {"blackout", o.blackout},
      {"scramble", o.scramble},
      {"spareValue1", o.spareValue1},
      {"digitColour", o.digitColour},
      {"pencilColour", o.pencilColour},
      {"spareValue2", o.spareValue2},
      {"boardStyle", o.boardStyle},
      {"tintRegions", o.tintRegions},
      {"showSplash", o.showSplash},
      {"screenshotOnHelp", o.screenshotOnHelp},
  };
  for (int i = 0; i < 4; ++i) f["symmetry" + std::to_string(i)] = o.symmetry[i];
  for (int i = 0; i < GameOptions::kExtremeKinds; ++i) {
    f["extremeMin" + std::to_string(i)] = o.extremeMin[i];
    f["extremeMax" + std::to_string(i)] = o.extremeMax[i];
  }
  for (int i = 0; i < GameOptions::kHintKinds; ++i)
    f["showHintKinds" + std::to_string(i)] = o.showHintKinds[i];
  return f;
}

// A stored game state laid out by hand the way the archive lays it out: the
// state's own 16-bit version at offset 0, the options record from offset 2.
// Alignment padding is filled with 0xEE so that a reader that takes padding
// for data reads nonsense.
class StateBytes {
 public:
  // The two bytes of state version shift everything after them, and padding is counted from the
  // start of the state. Without them, fields would land at other offsets than in a stored game.
  StateBytes() { I16(11); }
  // Single bytes are never aligned. The reference returned lets a record be written as one chain
  // in stored order.
  StateBytes& B(int v) {
    bytes_.push_back(static_cast<uint8_t>(v));
    return *this;
  }
  // Low byte first, after padding to an even offset; -2 becomes 0xFE, 0xFF.
  StateBytes& I16(int v) {
    Align(2);
    B(v & 0xFF);
    return B((v >> 8) & 0xFF);
  }
  // Takes 64 bits so that both negative values and unsigned patterns can be passed; only the low
  // 32 bits are stored.
  StateBytes& I32(int64_t v) {
    Align(4);
    for (int i = 0; i < 4; ++i) B(static_cast<int>((v >> (8 * i)) & 0xFF));
    return *this;
  }
  StateBytes& Flags(std::initializer_list<int> vs) {
    for (int v : vs) B(v);
    return *this;
  }
  // Each count is a 16-bit value, so the first may be preceded by a padding byte, and the others
  // follow without gaps.
  StateBytes& Counts(std::initializer_list<int> vs) {
    for (int v : vs) I16(v);
    return *this;
  }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  // Pads before a value and not after it, so a record ends with its last real byte and its length
  // can be compared with what the reader consumed.
  void Align(size_t n) {
    while (bytes_.size() % n != 0) bytes_.push_back(0xEE);
  }
  std::vector<uint8_t> bytes_;
};

uint8_t g_muteCalls = 0;
bool g_lastMuted = false;
// Stands in for the sound system: it keeps the number of calls and the last argument, which is
// true when sound is off.
void RecordMute(bool muted) {
  ++g_muteCalls;
  g_lastMuted = muted;
}

class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These are globals that outlive a test, so each test starts them afresh.
    g_skipSplash = 0;
    g_muteCalls = 0;
    g_lastMuted = false;
    SetOptionsMuteHook(&RecordMute);
  }
  // Takes the hook out again, so that reads in other tests do not change the counters.
  void TearDown() override { SetOptionsMuteHook(nullptr); }

  // Reads the options from a stored state; consumed is what the options
  // record took, after the state's version.
  bool Read(GameOptions& o, const std::vector<uint8_t>& bytes, size_t& consumed) {
    // Bytes past the input are 0xEE, which is no valid flag, so a reader that runs beyond the end
    // does not find plausible zeros. The input must fit the 512 bytes.
    std::memset(buffer_, 0xEE, sizeof buffer_);
    std::memcpy(buffer_, bytes.data(), bytes.size());
    CTsArchive archive;
    archive.BeginRead(buffer_, bytes.size());
    int16_t stateVersion = 0;
    // Moves the archive past the state's version, so that the options begin at offset 2 as they do
    // in a stored game.
    archive.ReadInt16(&stateVersion);
    const bool ok = o.Serialize(archive);
    // The archive's size while reading is the position reached, counted from the start of the
    // state; the 2 bytes of its version are taken off.
    consumed = archive.GetSize() - 2;
    return ok;
  }
  // For records expected to be complete: after a successful read it also checks that no byte was
  // left over. A field read with the wrong width can yield the right values and still fail here.
  bool Read(GameOptions& o, const StateBytes& s) {
    size_t consumed = 0;
    const bool ok = Read(o, s.bytes(), consumed);
    if (ok) {
      EXPECT_EQ(consumed + 2, s.bytes().size()) << "the record was not consumed exactly";
    }
    return ok;
  }

  alignas(4) uint8_t buffer_[512];
};

// Options set away from their defaults, so that a read shows which fields it
// wrote, which it forced and which it left alone.
GameOptions Disturbed() {
  // The values must stay legal, since some tests write this object and read it back: just one
  // symmetry is on, and each minimum of 1 lies below its maximum of 8.
  GameOptions o;
  o.symmetry[0] = 0;
  o.symmetry[2] = 1;
  o.pencilHintSolves = 1;
  o.autoComplete = 1;
  o.glMode = 1;
  o.scramble = 1;
  o.highlightIncorrect = 0;
  o.saveNameIsSeed = 0;
  o.showStatsAfterGeneration = 0;
  o.screenshotOnHelp = 1;
  o.digitColour = 0x123456;
  o.pencilColour = 0x654321;
  for (int i = 0; i < GameOptions::kExtremeKinds; ++i) {
    o.extremeMin[i] = 1;
    o.extremeMax[i] = 8;
  }
  o.showHintKinds[0] = 0;
  o.showHintKinds[4] = 0;
  return o;
}

TEST(OptionsDefaults, AreTheDocumentedOnes) {
  const GameOptions o;
  EXPECT_EQ(o.ensurePureLogic, 1);
  EXPECT_EQ(o.keepNumberPadOpen, 0);
  EXPECT_EQ(std::vector<int>(o.symmetry, o.symmetry + 4), (std::vector<int>{1, 0, 0, 0}));
  EXPECT_EQ(o.highlightIncorrect, 1);
  EXPECT_EQ(o.highlightMistakes, 1);
  EXPECT_EQ(o.numbersOverHighlights, 1);
  EXPECT_EQ(o.saveNameIsSeed, 1);
  EXPECT_EQ(o.showStatsAfterGeneration, 1);
  // None of these flags can be negative, so a sum of 0 proves that each one is 0.
  EXPECT_EQ(o.autoPencil + o.autoPencilRemove + o.stickyPencil + o.pencilHintSolves + o.autoComplete, 0);
  EXPECT_EQ(o.soundOn, 1);
  EXPECT_EQ(o.glMode + o.blackout + o.scramble + o.tintRegions + o.screenshotOnHelp, 0);
  EXPECT_EQ(o.spareValue1, 0);
  EXPECT_EQ(o.digitColour, 0xFF0000);
  EXPECT_EQ(o.pencilColour, 0xFF3200);
  EXPECT_EQ(o.spareValue2, 0);
  EXPECT_EQ(o.boardStyle, 0);
  EXPECT_EQ(o.showSplash, 1);
  EXPECT_EQ(std::vector<int>(o.extremeMin, o.extremeMin + 7), (std::vector<int>{0, 0, 0, 1, 0, 0, 1}));
  EXPECT_EQ(std::vector<int>(o.extremeMax, o.extremeMax + 7), std::vector<int>(7, 9));
  EXPECT_EQ(std::vector<int>(o.showHintKinds, o.showHintKinds + 9), std::vector<int>(9, 1));
  EXPECT_EQ(Fields(g_options), Fields(o));
  // This test does not use the fixture and so sees the global's start value. It has to run before
  // the reads below, some of which leave 1 behind.
  EXPECT_EQ(g_skipSplash, 0);
}

// Every field carries its own value, so that each byte of the image names the
// field that belongs there.
TEST_F(OptionsTest, WritesEveryFieldAtItsOffset) {
  GameOptions o;
  // The order of the pointers is the stored order, which puts soundOn between highlightMistakes
  // and numbersOverHighlights. They receive 0x11 to 0x22 in turn.
  uint8_t* flags[] = {&o.ensurePureLogic,   &o.keepNumberPadOpen, &o.symmetry[0],
                      &o.symmetry[1],       &o.symmetry[2],       &o.symmetry[3],
                      &o.highlightMistakes, &o.soundOn,           &o.numbersOverHighlights,
                      &o.autoPencil,        &o.autoPencilRemove,  &o.stickyPencil,
                      &o.pencilHintSolves,  &o.autoComplete,      &o.glMode,
                      &o.blackout,          &o.scramble,          &o.screenshotOnHelp};
  int next = 0x11;
  // Such values would be refused by a read, but a write stores what it is given, which leaves
  // every byte free to be unique.
  for (uint8_t* f : flags) *f = static_cast<uint8_t>(next++);
  o.spareValue1 = 0x01020304;
  o.digitColour = 0x05060708;
  o.pencilColour = 0x090A0B0C;
  o.spareValue2 = -2;
  o.boardStyle = 0x11121314;
  o.tintRegions = 0x31;
  o.showSplash = 0x32;
  o.highlightIncorrect = 0x33;
  o.saveNameIsSeed = 0x34;
  o.showStatsAfterGeneration = 0x35;
  for (int i = 0; i < 7; ++i) {
    // High and low byte differ, so swapped bytes would show: 0x4140 is stored as 0x40, 0x41.
    o.extremeMin[i] = static_cast<int16_t>(0x4140 + i);
    o.extremeMax[i] = static_cast<int16_t>(0x5150 + i);
  }
  for (int i = 0; i < 9; ++i) o.showHintKinds[i] = static_cast<uint8_t>(0x61 + i);

  alignas(4) uint8_t buffer[100];
  // The filler shows which bytes the write skips: padding keeps 0xCC, and so do the 13 bytes after
  // the record.
  std::memset(buffer, 0xCC, sizeof buffer);
  CTsArchive archive;
  archive.BeginWrite(buffer, sizeof buffer);
  int16_t stateVersion = 11;
  archive.WriteInt16(&stateVersion);
  EXPECT_TRUE(o.Serialize(archive));
  EXPECT_EQ(archive.GetSize(), 87u);

  const uint8_t expected[87] = {
      0x0B, 0x00,                                                  // the state's version
      0x1C, 0x00,                                                  // 2: version 28
      0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19,        // 4: flags ...
      0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20, 0x21, 0x22,        // ... to screenshotOnHelp
      0xCC, 0xCC,                                                  // 22: padding, untouched
      0x04, 0x03, 0x02, 0x01,                                      // 24: spareValue1
      0x08, 0x07, 0x06, 0x05,                                      // 28: digitColour
      0x0C, 0x0B, 0x0A, 0x09,                                      // 32: pencilColour
      0xFE, 0xFF, 0xFF, 0xFF,                                      // 36: spareValue2
      0x14, 0x13, 0x12, 0x11,                                      // 40: boardStyle
      0x31, 0x32, 0x33, 0x34, 0x35,                                // 44: tint .. stats
      0xCC,                                                        // 49: padding
      0x40, 0x41, 0x41, 0x41, 0x42, 0x41, 0x43, 0x41, 0x44, 0x41,  // 50: minimums
      0x45, 0x41, 0x46, 0x41,                                      //
      0x50, 0x51, 0x51, 0x51, 0x52, 0x51, 0x53, 0x51, 0x54, 0x51,  // 64: maximums
      0x55, 0x51, 0x56, 0x51,                                      //
      0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69,        // 78: hint kinds
  };
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 87), std::vector<uint8_t>(expected, expected + 87));
  EXPECT_EQ(std::vector<uint8_t>(buffer + 87, buffer + 100), std::vector<uint8_t>(13, 0xCC));
}

TEST_F(OptionsTest, DefaultsSurviveAWriteAndARead) {
  alignas(4) uint8_t buffer[100];
  CTsArchive archive;
  archive.BeginWrite(buffer, sizeof buffer);
  int16_t stateVersion = 11;
  archive.WriteInt16(&stateVersion);
  GameOptions written;
  ASSERT_TRUE(written.Serialize(archive));
  ASSERT_EQ(archive.GetSize(), 87u);

  GameOptions read = Disturbed();
  // Sound is switched off first, so the 1 found afterwards and the hook's argument must come from
  // the record.
  read.soundOn = 0;
  size_t consumed = 0;
  ASSERT_TRUE(Read(read, std::vector<uint8_t>(buffer, buffer + 87), consumed));
  // 87 bytes in all, less the state's version.
  EXPECT_EQ(consumed, 85u);
  EXPECT_EQ(Fields(read), Fields(GameOptions()));
  EXPECT_EQ(g_muteCalls, 1);
  EXPECT_FALSE(g_lastMuted);
  EXPECT_EQ(g_skipSplash, 0);
}

// Versions 8 and 9 carry a byte of their own after highlightMistakes; 9 adds
// the Scramble switch.
TEST_F(OptionsTest, Versions8And9RestoreOnlyWhatTheyStore) {
  for (int version : {8, 9}) {
    SCOPED_TRACE(version);
    StateBytes s;
    s.I16(version)
        .Flags({0, 1, 0})            // pure logic, keep pad open, point symmetry
        .Flags({0, 0x77})            // highlightMistakes, then the extra byte
        .Flags({0, 0, 1, 1, 1, 1});  // sound, numbers over, auto-pencil, remove, sticky, blackout
    if (version == 9) s.B(1);        // scramble
    // These three are 16 bits wide in the old versions. The flags end at offset 15 in version 8,
    // so a padding byte precedes this value; the Scramble byte of version 9 fills that place and
    // none is needed.
    s.I16(-2)                        // spareValue1
        .I16(5)                      // spareValue2
        .I16(3)                      // boardStyle
        .Flags({1, 0});              // tintRegions, showSplash
    GameOptions o = Disturbed();
    // SetUp runs once for both versions, so the count is restarted for each.
    g_muteCalls = 0;
    ASSERT_TRUE(Read(o, s));

    // Starts from the same disturbed options, so fields not set below, such as the two colours,
    // the limits and the hint switches, are expected to be left alone.
    GameOptions want = Disturbed();
    want.ensurePureLogic = 0;
    want.keepNumberPadOpen = 1;
    // The old record has only the first symmetry, stored as 0. The other three are forced off,
    // including the third, which was on.
    want.symmetry[0] = want.symmetry[1] = want.symmetry[2] = want.symmetry[3] = 0;
    want.highlightMistakes = 0;
    want.soundOn = 0;
    want.numbersOverHighlights = 0;
    want.autoPencil = want.autoPencilRemove = want.stickyPencil = want.blackout = 1;
    // Switches unknown to these versions are turned off, although all three were on before the
    // read.
    want.pencilHintSolves = want.autoComplete = want.glMode = 0;
    want.scramble = version == 9 ? 1 : 0;
    want.screenshotOnHelp = 0;
    want.spareValue1 = -2;
    want.spareValue2 = 5;
    want.boardStyle = 3;
    want.tintRegions = 1;
    want.showSplash = 0;
    // These three were 0 before the read and are not stored, so the read must set them to 1.
    want.highlightIncorrect = want.saveNameIsSeed = want.showStatsAfterGeneration = 1;
    EXPECT_EQ(Fields(o), Fields(want));
    EXPECT_EQ(g_muteCalls, 1);
    EXPECT_TRUE(g_lastMuted);
    EXPECT_EQ(g_skipSplash, 1);
  }
}

TEST_F(OptionsTest, Version12ReadsFourOfItsEightCounts) {
  StateBytes s;
  s.I16(12)
      .Flags({1, 0, 1, 1, 1, 1, 1, 0, 0, 0, 1})  // to scramble; no extra byte since 10
      .I16(0)
      .I16(0)
      .I16(0)
      .Flags({0, 1, 0})  // tintRegions, showSplash, highlightIncorrect
      .Counts({7, 7, 7, 7, 2, 3, 4, 5});
  GameOptions o = Disturbed();
  ASSERT_TRUE(Read(o, s));
  // The first four counts, all 7, are dropped. The next ones, 2, 3, 4 and 5, go to places 0, 1, 2
  // and 4, while places 3, 5 and 6 keep their 1.
  EXPECT_EQ(std::vector<int>(o.extremeMin, o.extremeMin + 7), (std::vector<int>{2, 3, 4, 1, 5, 1, 1}));
  EXPECT_EQ(std::vector<int>(o.extremeMax, o.extremeMax + 7), std::vector<int>(7, 8));
  EXPECT_EQ(o.highlightIncorrect, 0);
  EXPECT_EQ(o.scramble, 1);
}

// Version 13 brings the other three symmetries and a byte of its own before
// highlightMistakes.
TEST_F(OptionsTest, Version13Layout) {
  StateBytes v13;
  v13.I16(13)
      .Flags({1, 0, 0, 0, 0, 1})  // pure logic, pad, S V H Q
      .B(0x55)                    // the extra byte
      .Flags({0, 1, 1, 0, 0, 0, 0, 0})
      .I16(0)
      .I16(0)
      .I16(0)
      .Flags({0, 1, 1})
      .Counts({9, 9, 9, 9, 1, 2, 3, 4});
  GameOptions o = Disturbed();
  ASSERT_TRUE(Read(o, v13));
  // The stored fourth symmetry replaces the third one that was on before the read.
  EXPECT_EQ(std::vector<int>(o.symmetry, o.symmetry + 4), (std::vector<int>{0, 0, 0, 1}));
  // The byte 0x55 must be skipped: a reader taking it for highlightMistakes would be one byte off
  // from here on.
  EXPECT_EQ(o.highlightMistakes, 0);
  EXPECT_EQ(o.soundOn, 1);
  EXPECT_EQ(std::vector<int>(o.extremeMin, o.extremeMin + 7), (std::vector<int>{1, 2, 3, 1, 4, 1, 1}));
}

// Versions 12 to 19 keep a shorter list of minimums only; 15 appends
// Jellyfish, 16 puts XY-Wings before Swordfish, 17 appends Colours.
TEST_F(OptionsTest, ShortCountListsOfVersions14To17) {
  struct Case {
    int version;
    std::vector<int> counts;  // after the four dropped ones
    std::vector<int> minimums;
  };
  // The same position can mean different things. The fourth number, 5, goes to place 4 in versions
  // 14 and 15, but to place 3 from version 16 on, which moves the later ones along by one. Places
  // without a stored number keep the 1 they had.
  const Case cases[] = {
      {14, {2, 3, 4, 5}, {2, 3, 4, 1, 5, 1, 1}},
      {15, {2, 3, 4, 5, 6}, {2, 3, 4, 1, 5, 6, 1}},
      {16, {2, 3, 4, 5, 6, 7}, {2, 3, 4, 5, 6, 7, 1}},
      {17, {2, 3, 4, 5, 6, 7, 8}, {2, 3, 4, 5, 6, 7, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    StateBytes s;
    s.I16(c.version)
        .Flags({1, 0, 1, 0, 0, 0})
        .Flags({1, 1, 1, 0, 0, 0, 0, 0})  // mistakes to scramble
        .I16(0)
        .I16(0)
        .I16(0)
        .Flags({0, 1, 1})
        .Counts({9, 9, 9, 9});
    for (int n : c.counts) s.I16(n);
    GameOptions o = Disturbed();
    ASSERT_TRUE(Read(o, s));
    EXPECT_EQ(std::vector<int>(o.extremeMin, o.extremeMin + 7), c.minimums);
    // No maximum is stored in these versions, so the 8 from before the read stays.
    EXPECT_EQ(std::vector<int>(o.extremeMax, o.extremeMax + 7), std::vector<int>(7, 8));
  }
}

TEST_F(OptionsTest, Version21StoresSevenHintSwitchesAndVersion22SignExtends) {
  StateBytes v21;
  v21.I16(21)
      .Flags({1, 0, 1, 0, 0, 0})
      .Flags({1, 1, 1, 0, 0, 0, 1, 1, 0, 0})  // to autoComplete and pencil hint solves, blackout, scramble
      .I16(0)
      .I16(0)
      .I16(0)
      .Flags({0, 1, 1})
      .Counts({0, 1, 2, 3, 4, 5, 6, 9, 9, 9, 9, 9, 9, 9})
      .Flags({0, 1, 0, 1, 0, 1, 0});
  GameOptions o = Disturbed();
  ASSERT_TRUE(Read(o, v21));
  // Version 21 has no dropped counts: seven minimums come first, then seven maximums, which
  // replace the earlier 8 by 9.
  EXPECT_EQ(std::vector<int>(o.extremeMin, o.extremeMin + 7), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(std::vector<int>(o.extremeMax, o.extremeMax + 7), std::vector<int>(7, 9));
  // The first two switches keep their values (0 and 1 from Disturbed).
  EXPECT_EQ(std::vector<int>(o.showHintKinds, o.showHintKinds + 9),
            (std::vector<int>{0, 1, 0, 1, 0, 1, 0, 1, 0}));
  EXPECT_EQ(o.pencilHintSolves, 1);
  EXPECT_EQ(o.autoComplete, 1);

  StateBytes v22;
  v22.I16(22)
      .Flags({1, 0, 1, 0, 0, 0})
      .Flags({1, 1, 1, 0, 0, 0, 0, 0, 0, 0})
      .I16(-1)      // spareValue1
      .I16(0x7FFF)  // spareValue2
      .I16(-1)      // boardStyle, 0xFFFF
      .Flags({0, 1, 1})
      .Counts({0, 0, 0, 1, 0, 0, 1, 9, 9, 9, 9, 9, 9, 9})
      .Flags({1, 0})
      .Flags({1, 1, 1, 1, 1, 1, 1});
  // Disturbs the options again, so that nothing from the version 21 read can pass for a result of
  // this one.
  o = Disturbed();
  ASSERT_TRUE(Read(o, v22));
  // The stored 0xFFFF must widen to -1; read as unsigned it would give 65535.
  EXPECT_EQ(o.spareValue1, -1);
  EXPECT_EQ(o.spareValue2, 0x7FFF);
  EXPECT_EQ(o.boardStyle, -1);
  // Version 22 stores all nine hint switches. The first two, 1 and 0, are the reverse of what the
  // options held before the read.
  EXPECT_EQ(o.showHintKinds[0], 1);
  EXPECT_EQ(o.showHintKinds[1], 0);
  EXPECT_EQ(o.saveNameIsSeed, 1);
}

// The screenshot switch is cleared by every read and stored only since 26.
TEST_F(OptionsTest, ScreenshotSwitchFromVersion26On) {
  auto record = [](int version) {
    StateBytes s;
    s.I16(version).Flags({1, 0, 1, 0, 0, 0}).Flags({1, 1, 1, 0, 0, 0, 0, 0, 0, 0});
    // In version 25 the flags end at offset 20 and the 32-bit values follow at once. This extra
    // byte moves the end to 21, so three bytes of padding come before them.
    if (version >= 26) s.B(1);                      // screenshotOnHelp
    s.I32(7).I32(8).I32(2).Flags({0, 1, 1, 1, 0});  // spare, spare, style; ... showStatsAfterGeneration 0
    s.Counts({0, 0, 0, 1, 0, 0, 1, 9, 9, 9, 9, 9, 9, 9}).Flags({1, 1, 1, 1, 1, 1, 1, 1, 1});
    return s;
  };
  GameOptions o = Disturbed();
  ASSERT_TRUE(Read(o, record(25)));
  EXPECT_EQ(o.screenshotOnHelp, 0);
  EXPECT_EQ(o.showStatsAfterGeneration, 0);
  EXPECT_EQ(o.spareValue1, 7);
  EXPECT_EQ(o.spareValue2, 8);
  EXPECT_EQ(o.boardStyle, 2);
  // These versions store no colours, so the earlier one stays, whereas glMode, not stored either,
  // is cleared.
  EXPECT_EQ(o.digitColour, 0x123456);
  EXPECT_EQ(o.glMode, 0);

  o = Disturbed();
  // Cleared beforehand, so the 1 can only come from the record.
  o.screenshotOnHelp = 0;
  ASSERT_TRUE(Read(o, record(26)));
  EXPECT_EQ(o.screenshotOnHelp, 1);
}

TEST_F(OptionsTest, Version28ReadsEveryField) {
  // The record is built by hand rather than written by Serialize, so a mistake made alike in
  // writing and reading would not cancel out.
  StateBytes s;
  s.I16(28)
      .Flags({0, 1, 0, 0, 1, 0})  // pure logic, pad, S V H Q
      .Flags({0, 0, 0, 1, 1, 1, 1,
              1})           // mistakes, sound, numbers over, auto-pencil, remove, sticky, hint, complete
      .Flags({1, 1, 1, 1})  // glMode, blackout, scramble, screenshot
      .I32(-5)
      .I32(0x00ABCDEF)
      .I32(0x00123456)
      .I32(0x7FFFFFFF)
      .I32(4)
      .Flags({1, 0, 0, 0, 0})
      .Counts({1, 2, 3, 4, 5, 6, 7, 2, 3, 4, 5, 6, 7, 8})
      .Flags({0, 1, 0, 1, 0, 1, 0, 1, 0});
  GameOptions o;
  ASSERT_TRUE(Read(o, s));
  GameOptions want;
  want.ensurePureLogic = 0;
  want.keepNumberPadOpen = 1;
  want.symmetry[0] = 0;
  want.symmetry[2] = 1;
  want.highlightMistakes = 0;
  want.soundOn = 0;
  want.numbersOverHighlights = 0;
  want.autoPencil = want.autoPencilRemove = want.stickyPencil = want.pencilHintSolves = want.autoComplete = 1;
  want.glMode = want.blackout = want.scramble = want.screenshotOnHelp = 1;
  want.spareValue1 = -5;
  want.digitColour = 0x00ABCDEF;
  want.pencilColour = 0x00123456;
  want.spareValue2 = 0x7FFFFFFF;
  want.boardStyle = 4;
  want.tintRegions = 1;
  want.showSplash = want.highlightIncorrect = want.saveNameIsSeed = want.showStatsAfterGeneration = 0;
  for (int i = 0; i < 7; ++i) {
    want.extremeMin[i] = static_cast<int16_t>(i + 1);
    want.extremeMax[i] = static_cast<int16_t>(i + 2);
  }
  for (int i = 0; i < 9; ++i) want.showHintKinds[i] = static_cast<uint8_t>(i % 2);
  EXPECT_EQ(Fields(o), Fields(want));
  EXPECT_EQ(g_skipSplash, 1);
}

TEST_F(OptionsTest, UnknownVersionConsumesOnlyItsVersionAndChangesNothing) {
  // 7 and 29 lie just outside the range 8 to 28; the others are zero, a negative number and the
  // largest 16-bit value.
  for (int version : {0, 7, 29, -1, 0x7FFF}) {
    SCOPED_TRACE(version);
    StateBytes s;
    // The zeros after the version would switch flags off if they were read.
    s.I16(version).Flags({0, 0, 0, 0, 0, 0, 0, 0});
    GameOptions o = Disturbed();
    // Starts at 1, so that a reader clearing the global before it checks the version would be
    // caught.
    g_skipSplash = 1;
    size_t consumed = 0;
    EXPECT_FALSE(Read(o, s.bytes(), consumed));
    EXPECT_EQ(consumed, 2u);
    EXPECT_EQ(Fields(o), Fields(Disturbed()));
    EXPECT_EQ(g_skipSplash, 1);
    EXPECT_EQ(g_muteCalls, 0);
  }
}

// A stored state cut short anywhere in the options leaves them as they were.
TEST_F(OptionsTest, TruncatedRecordChangesNothing) {
  alignas(4) uint8_t full[100];
  CTsArchive archive;
  archive.BeginWrite(full, sizeof full);
  int16_t stateVersion = 11;
  archive.WriteInt16(&stateVersion);
  // The record differs from the defaults, and has sound and splash off, so fields copied early, a
  // call to the hook or a set g_skipSplash would all show.
  GameOptions written = Disturbed();
  written.soundOn = 0;
  written.showSplash = 0;
  ASSERT_TRUE(written.Serialize(archive));

  // Size 2 holds only the state's version and 86 lacks just the last hint switch; 87 would be the
  // whole record.
  for (size_t size = 2; size < 87; ++size) {
    SCOPED_TRACE(size);
    GameOptions o;
    size_t consumed = 0;
    EXPECT_FALSE(Read(o, std::vector<uint8_t>(full, full + size), consumed));
    EXPECT_EQ(Fields(o), Fields(GameOptions()));
  }
  EXPECT_EQ(g_skipSplash, 0);
  EXPECT_EQ(g_muteCalls, 0);

  // Nor does a write claim success when the record did not fit.
  alignas(4) uint8_t small[40];
  archive.BeginWrite(small, sizeof small);
  EXPECT_FALSE(written.Serialize(archive));
}

// Values the options cannot hold are refused with the whole record.
TEST_F(OptionsTest, RecordWithImpossibleValueChangesNothing) {
  struct Case {
    const char* what;
    size_t offset;  // in the stored state
    uint8_t byte;
  };
  // One byte is changed in each case. Offset 7 turns on the second symmetry beside the third, and
  // 86 is the last byte of the record. Offset 51 is the high byte of the first minimum, so 1
  // becomes 0xFF01, which is -255. Offset 64 raises the first maximum from 8 to 10.
  const Case cases[] = {
      {"flag of 2", 4, 2},
      {"second symmetry", 7, 1},
      {"hint switch of 0xFF", 86, 0xFF},
      {"minimum above its maximum", 50, 9},  // Triples minimum 9, maximum stays 8
      {"negative minimum", 51, 0xFF},
      {"maximum above 9", 64, 10},
  };
  GameOptions base = Disturbed();
  alignas(4) uint8_t good[100];
  CTsArchive archive;
  archive.BeginWrite(good, sizeof good);
  int16_t stateVersion = 11;
  archive.WriteInt16(&stateVersion);
  ASSERT_TRUE(base.Serialize(archive));
  {
    GameOptions o;
    size_t consumed = 0;
    // The unchanged record must be accepted, or the refusals below would prove nothing about the
    // changed byte.
    ASSERT_TRUE(Read(o, std::vector<uint8_t>(good, good + 87), consumed));
    ASSERT_EQ(Fields(o), Fields(base));
  }
  // The good read has called the hook, and only the refused ones are to be counted.
  g_muteCalls = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bad(good, good + 87);
    bad[c.offset] = c.byte;
    GameOptions o;
    size_t consumed = 0;
    EXPECT_FALSE(Read(o, bad, consumed));
    EXPECT_EQ(Fields(o), Fields(GameOptions()));
  }
  EXPECT_EQ(g_muteCalls, 0);
}

TEST_F(OptionsTest, WithoutHookTheSoundSwitchIsOnlyStored) {
  // Undoes what SetUp installed. With no hook set, a read must skip the call and still store the
  // switch.
  SetOptionsMuteHook(nullptr);
  StateBytes s;
  s.I16(11)
      .Flags({1, 0, 1, 1, 0})     // pure logic, pad, point, mistakes, sound
      .Flags({0, 1, 0, 0, 0, 0})  // numbers over to scramble
      .I16(0)
      .I16(0)
      .I16(0)
      .Flags({0, 1, 0});  // tint, splash, highlightIncorrect (stored since 11)
  // Both switches checked below default to 1, so their zeros come from the record.
  GameOptions o;
  ASSERT_TRUE(Read(o, s));
  EXPECT_EQ(o.highlightIncorrect, 0);
  EXPECT_EQ(o.soundOn, 0);
  EXPECT_EQ(g_muteCalls, 0);
}

}  // namespace
