/*
 * Checks how a board's seed record turns into a nine-character text and back, and into a
 * description with a colour. The text is six digits, a level letter, a symmetry letter and P or N.
 * Formatting is compared with tables of expected parts, and parsing is checked both on fixed texts
 * and on the formatter's own output. Refused texts and unknown levels must leave the record as it
 * was.
 */
#include "engine/document/board_seed.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "tessel/base/ts_string.h"

namespace {

BoardSeed Make(int32_t seed, int32_t level, bool s, bool v, bool h, bool q, bool p) {
  BoardSeed b;
  b.seed = seed;
  b.level = level;
  b.S = s;
  b.V = v;
  b.H = h;
  b.Q = q;
  b.P = p;
  return b;
}

// Cuts each character to one byte, which is exact for the plain ASCII texts compared here.
std::string Narrow(const CTsString& s) {
  std::string out;
  for (int i = 0; i < s.Length(); ++i) out += static_cast<char>(s.Buffer()[i]);
  return out;
}

TEST(BoardSeedTest, TextAndDescriptionForEveryLevelAndSymmetry) {
  struct Level {
    int32_t level;
    char letter;
    const char* part;  // null: no level part (Custom or unknown)
    uint32_t colour;
  };
  // Levels 0 and 7 lie just outside the known range: they get a dot as letter, an empty
  // description and no colour. A colour of 0 in this table means that the caller's colour must
  // stay.
  const Level levels[] = {
      {0, '.', nullptr, 0},
      {1, 'E', " / Easy", 0x64FF64},
      {2, 'R', " / Regular", 0x64FFAF},
      {3, 'M', " / Medium", 0x64FFFF},
      {4, 'H', " / Hard", 0x64AFFF},
      {5, 'X', " / Extreme", 0x6464FF},
      {6, 'C', nullptr, 0xC8C8C8},
      {7, '.', nullptr, 0},
  };
  struct Symmetry {
    bool s, v, h, q;
    char letter;
    const char* part;
  };
  // The first flag set in the order S, V, H, Q wins.
  const Symmetry symmetries[] = {
      {true, false, false, false, 'S', " / S"},   {false, true, false, false, 'V', " / V"},
      {false, false, true, false, 'H', " / H"},   {false, false, false, true, 'Q', " / Q"},
      {false, false, false, false, 'N', " / NS"}, {false, true, true, true, 'V', " / V"},
      {true, false, false, true, 'S', " / S"},    {false, false, true, true, 'H', " / H"},
  };
  for (const Level& l : levels) {
    for (const Symmetry& sym : symmetries) {
      for (bool p : {false, true}) {
        const BoardSeed b = Make(42, l.level, sym.s, sym.v, sym.h, sym.q, p);
        // Level 3 with V and without P gives 000042MVN, and the description "V2.00 / Medium /
        // 000042 / V / NP". No symmetry is N in the text but NS in the description.
        const std::string expectedText = std::string("000042") + l.letter + sym.letter + (p ? 'P' : 'N');
        EXPECT_EQ(std::string(b.SeedText().data()), expectedText);

        std::string expectedDescription;
        if (l.part) {
          expectedDescription =
              std::string("V2.00") + l.part + " / 000042" + sym.part + (p ? " / P" : " / NP");
        } else if (l.level == 6) {
          // A custom board's description leaves out the seed number, symmetry and P part, although
          // its text still carries them.
          expectedDescription = "V2.00 / Custom";
        }
        // A marker that matches no level's colour, so an untouched argument can be told from a
        // written one.
        uint32_t colour = 0x123456;
        EXPECT_EQ(b.Description(colour), expectedDescription) << expectedText;
        EXPECT_EQ(colour, l.colour ? l.colour : 0x123456u) << expectedText;
      }
    }
  }
}

TEST(BoardSeedTest, FormatsIntoStrings) {
  const BoardSeed medium = Make(42, 3, false, true, false, false, false);
  CTsString text;
  // The formatter must replace what the string held, not append to it.
  text.Assign(u"old contents");
  medium.FormatSeedText(text);
  EXPECT_EQ(Narrow(text), "000042MVN");

  CTsString description;
  uint32_t colour = 0;
  medium.FormatDescription(description, colour);
  EXPECT_EQ(Narrow(description), "V2.00 / Medium / 000042 / V / NP");
  EXPECT_EQ(colour, 0x64FFFFu);

  // The document's initial record.
  const BoardSeed initial;
  initial.FormatSeedText(text);
  EXPECT_EQ(Narrow(text), "000000CSP");
  CTsString custom;
  initial.FormatDescription(custom, colour);
  EXPECT_EQ(Narrow(custom), "V2.00 / Custom");
  EXPECT_EQ(colour, 0xC8C8C8u);
}

TEST(BoardSeedTest, OutOfRangeSeedsStillGiveNineCharacters) {
  // The seed is taken as unsigned and reduced to its last six decimal digits: 1234567 gives
  // 234567, -1 gives 967295 and INT_MIN gives 483648. The text therefore keeps its length and has
  // no minus sign, but the full seed cannot be read back from it.
  for (int32_t seed : {1234567, -1, INT_MIN, INT_MAX}) {
    const BoardSeed b = Make(seed, 5, false, false, false, false, true);
    const std::string text = b.SeedText().data();
    ASSERT_EQ(text.size(), 9u) << seed;
    BoardSeed back;
    EXPECT_TRUE(back.ParseSeedText(text)) << text;
    EXPECT_EQ(back.seed, static_cast<int32_t>(static_cast<uint32_t>(seed) % 1000000u));
    uint32_t colour = 0;
    EXPECT_NE(b.Description(colour).find(" / " + text.substr(0, 6) + " / "), std::string::npos);
  }
}

TEST(BoardSeedTest, ParsesValidTexts) {
  // Starts with the four symmetry flags set and P clear, so the parse has to change them in both
  // directions.
  BoardSeed b = Make(1, 2, true, true, true, true, false);
  ASSERT_TRUE(b.ParseSeedText("123456XQP"));
  EXPECT_EQ(b.seed, 123456);
  EXPECT_EQ(b.level, 5);
  EXPECT_FALSE(b.S || b.V || b.H);
  EXPECT_TRUE(b.Q);
  EXPECT_TRUE(b.P);

  // Characters after the ninth are ignored.
  ASSERT_TRUE(b.ParseSeedText("000042CNN and more"));
  EXPECT_EQ(b.seed, 42);
  EXPECT_EQ(b.level, 6);
  EXPECT_FALSE(b.S || b.V || b.H || b.Q || b.P);

  // Every text the formatter writes for a real level reads back to the same
  // level and the same first symmetry.
  for (int32_t level = 1; level <= 6; ++level) {
    for (int sym = 0; sym < 5; ++sym) {
      const BoardSeed out = Make(987654, level, sym == 0, sym == 1, sym == 2, sym == 3, sym % 2 == 0);
      BoardSeed in;
      ASSERT_TRUE(in.ParseSeedText(out.SeedText().data()));
      EXPECT_EQ(std::string(in.SeedText().data()), std::string(out.SeedText().data()));
      EXPECT_EQ(in.level, level);
    }
  }
}

TEST(BoardSeedTest, RefusesMalformedTextsAndKeepsTheRecord) {
  // Covers short texts, letters unknown or out of place, lower case, and a letter, blank or minus
  // sign among the digits. The dot that the formatter writes for an unknown level is refused too.
  const char* bad[] = {
      "",          "12345",     "123456XQ",  "123456ZNN", "123456xQP", "123456XqP", "123456XQp",
      "123456.NN", "123456XAP", "123456XQS", "12345aXQP", " 23456XQP", "-12345XQP", "123456SQP",
  };
  for (const char* text : bad) {
    BoardSeed b = Make(31337, 4, false, true, false, false, true);
    EXPECT_FALSE(b.ParseSeedText(text)) << text;
    EXPECT_EQ(std::string(b.SeedText().data()), "031337HVP") << text;
  }
}

TEST(BoardSeedTest, SetLevelTakesOnlyKnownLevels) {
  BoardSeed b;
  b.level = 3;
  for (int32_t ignored : {0, 7, -1, 100}) {
    b.SetLevel(ignored);
    EXPECT_EQ(b.level, 3);
  }
  for (int32_t level = 1; level <= 6; ++level) {
    b.SetLevel(level);
    EXPECT_EQ(b.level, level);
  }
}

}  // namespace
