/*
 * Checks the text form of saved boards by building boards and seeds in code and comparing them
 * with fixture files, both as written bytes and as read results. Reads start from a board already
 * filled with other data, so a layer that is wrongly kept shows up after an accepted read, and a
 * wrongly changed one after a refused read. Malformed inputs are mostly made by editing one spot
 * of a good fixture, which ties those cases to the exact bytes of the fixture files.
 */
#include "engine/document/board_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/solver/candidate_board.h"
#include "engine/solver/play_board.h"

namespace {

// Boards are stored column by column: (3, 0) is cell 27, while (0, 3) is cell 3.
int Cell(int column, int row) {
  return 9 * column + row;
}

// Binary mode keeps the "\r\n" line ends, which the byte comparison and the text edits below
// depend on. A missing file fails the test but still returns an empty string.
std::string ReadFixture(const char* name) {
  std::ifstream in(std::string(LS_FIXTURES) + "/engine/boards/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The givens of both sample boards, in screen rows.
constexpr char kGivens[] =
    "4.....8.5.3..........7......2.....6.....8.4......1.......6.3.7.5..2.....1.4......";

struct Digit {
  int column, row, digit;
};
struct Pencil {
  int column, row;
  std::vector<int> digits;
};

// Builds the board a reader should produce. The givens text runs row by row and is turned into
// column order here; player's digits go into the values without a given flag. The solution stays
// as Clear leaves it.
CPlayBoard MakeBoard(const std::vector<Digit>& player, const std::vector<Pencil>& pencil) {
  CPlayBoard b;
  b.Clear();
  for (int r = 0; r < 9; ++r) {
    for (int c = 0; c < 9; ++c) {
      const char ch = kGivens[9 * r + c];
      if (ch != '.') {
        b.values[Cell(c, r)] = static_cast<int16_t>(ch - '0');
        b.givens[Cell(c, r)] = 1;
      }
    }
  }
  for (const Digit& d : player) b.values[Cell(d.column, d.row)] = static_cast<int16_t>(d.digit);
  for (const Pencil& p : pencil) {
    // A pencil mark is a cleared bit: {3, 6, 9} clears bits 2, 5 and 8, and the file shows that
    // cell as 001001001.
    for (int d : p.digits) b.pencil[Cell(p.column, p.row)] &= static_cast<uint16_t>(~(1u << (d - 1)));
  }
  // Candidates are derived from the values, so this must follow the last change to them.
  RecomputeCandidates(b.values, b.candidates);
  return b;
}

// The pencil cells cover a partly marked cell, one with all nine marks, and a mark on a cell that
// also holds a player's digit.
CPlayBoard ClassicBoard() {
  return MakeBoard({{1, 0, 1}, {2, 0, 2}, {8, 8, 9}},
                   {{3, 0, {3, 6, 9}}, {0, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9}}, {8, 8, {2}}});
}

CPlayBoard GreaterLessBoard() {
  CPlayBoard b = MakeBoard({{4, 4, 5}}, {{7, 1, {1, 9}}});
  for (int c = 0; c < 9; ++c) {
    for (int r = 0; r < 9; ++r) {
      // Runs through all ten relation values, 0 to 9. In the file a cell is its relation followed
      // by its flag: row 0 begins 00|10|20, and (7, 1) has relation 9 and flag 1.
      b.glRelation[Cell(c, r)] = static_cast<uint16_t>((c + 2 * r) % 10);
      b.glFlag[Cell(c, r)] = static_cast<uint8_t>((c * r) % 2);
    }
  }
  return b;
}

BoardSeed Seed(int32_t seed, int32_t level, bool v, bool q, bool p) {
  BoardSeed s;
  s.seed = seed;
  s.level = level;
  s.S = false;
  s.V = v;
  s.H = false;
  s.Q = q;
  s.P = p;
  return s;
}

// Each layer has its own expectation, so a failure names the layer that differs.
void ExpectSameBoard(const CPlayBoard& a, const CPlayBoard& b) {
  EXPECT_EQ(std::memcmp(a.values, b.values, sizeof a.values), 0);
  EXPECT_EQ(std::memcmp(a.candidates, b.candidates, sizeof a.candidates), 0);
  EXPECT_EQ(std::memcmp(a.givens, b.givens, sizeof a.givens), 0);
  EXPECT_EQ(std::memcmp(a.pencil, b.pencil, sizeof a.pencil), 0);
  EXPECT_EQ(std::memcmp(a.solution, b.solution, sizeof a.solution), 0);
  EXPECT_EQ(std::memcmp(a.glRelation, b.glRelation, sizeof a.glRelation), 0);
  EXPECT_EQ(std::memcmp(a.glFlag, b.glFlag, sizeof a.glFlag), 0);
}

void ExpectSameSeed(const BoardSeed& a, const BoardSeed& b) {
  EXPECT_EQ(a.seed, b.seed);
  EXPECT_EQ(a.level, b.level);
  EXPECT_EQ(a.S, b.S);
  EXPECT_EQ(a.V, b.V);
  EXPECT_EQ(a.H, b.H);
  EXPECT_EQ(a.Q, b.Q);
  EXPECT_EQ(a.P, b.P);
}

// A board and seed that a failed read must leave exactly as they are.
struct Previous {
  // The relations are set on purpose: reading a classic file over this board must not leave them
  // behind.
  CPlayBoard board = GreaterLessBoard();
  BoardSeed seed = Seed(555, 2, true, false, true);
  // MakeBoard sets no solution, so this digit shows whether an accepted read resets the solution
  // and whether a refused one keeps it.
  Previous() { board.solution[40] = 7; }
};

TEST(BoardFileTest, WritesClassicAndGreaterLessFilesByteForByte) {
  EXPECT_EQ(FormatSavedBoard(ClassicBoard(), Seed(42, 3, true, false, false), false),
            ReadFixture("classic.sdk"));
  EXPECT_EQ(FormatSavedBoard(GreaterLessBoard(), Seed(123456, 5, false, true, true), true),
            ReadFixture("greater_less.sgl"));
}

TEST(BoardFileTest, ReadsBackWhatItWrote) {
  struct Case {
    const char* fixture;
    CPlayBoard board;
    BoardSeed seed;
  };
  const Case cases[] = {
      {"classic.sdk", ClassicBoard(), Seed(42, 3, true, false, false)},
      {"greater_less.sgl", GreaterLessBoard(), Seed(123456, 5, false, true, true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    Previous previous;
    ASSERT_TRUE(ParseSavedBoard(ReadFixture(c.fixture), previous.board, previous.seed));
    ExpectSameBoard(previous.board, c.board);
    ExpectSameSeed(previous.seed, c.seed);
  }
}

TEST(BoardFileTest, RoundTripsThroughAStream) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  const CPlayBoard board = GreaterLessBoard();
  ASSERT_TRUE(WriteSavedBoard(f, board, Seed(7, 1, false, false, false), true));
  // A stream that was just written must be repositioned before it is read.
  std::rewind(f);
  Previous previous;
  ASSERT_TRUE(ParseSavedBoard(f, previous.board, previous.seed));
  std::fclose(f);
  ExpectSameBoard(previous.board, board);
  ExpectSameSeed(previous.seed, Seed(7, 1, false, false, false));
}

TEST(BoardFileTest, ReadsABarePuzzleAsGivensOfACustomBoard) {
  const std::string bare = ReadFixture("bare.sdk");
  // The first token after the nine lines of givens is no known tag, so everything behind it is
  // ignored, even a heading that would otherwise count.
  const std::string withTrailer = bare + "not-a-tag [BoardPlay] anything at all";
  for (const std::string& text : {bare, withTrailer}) {
    Previous previous;
    ASSERT_TRUE(ParseSavedBoard(text, previous.board, previous.seed));
    ExpectSameBoard(previous.board, MakeBoard({}, {}));
    // The record no longer names the previous board; the flags stay.
    EXPECT_EQ(previous.seed.seed, 0);
    EXPECT_EQ(previous.seed.level, BoardSeed::kCustom);
    EXPECT_TRUE(previous.seed.V);
    EXPECT_TRUE(previous.seed.P);
  }
}

TEST(BoardFileTest, AcceptsLooseLayoutAndAnyPencilMark) {
  const std::string classic = ReadFixture("classic.sdk");
  auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text. One replacement for "\r\n" contains "\r\n"
    // itself, and searching from the same place again would never end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
      text.replace(at, from.size(), to);
    }
    return text;
  };
  struct Case {
    const char* name;
    std::string text;
  };
  // The nine digits plus 246 letters make a token of exactly 255 characters, the longest accepted;
  // what follows the ninth digit is ignored. In the pencil case x, Z and # count as marks just as
  // 1 does, and / serves as a separator in place of |.
  const Case cases[] = {
      {"bare line ends", replaced(classic, "\r\n", "\n")},
      {"blanks and tabs", replaced(classic, "\r\n", " \t\r\n  ")},
      {"long tokens of 255",
       replaced(classic, "400000805\r\n", "400000805" + std::string(246, 'x') + "\r\n")},
      {"other pencil marks and separators", replaced(classic, "001001001|", "00x00Z00#/")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Previous previous;
    ASSERT_TRUE(ParseSavedBoard(c.text, previous.board, previous.seed));
    ExpectSameBoard(previous.board, ClassicBoard());
    ExpectSameSeed(previous.seed, Seed(42, 3, true, false, false));
  }

  // Relations are read from a classic-tagged file too.
  std::string tagged = ReadFixture("greater_less.sgl");
  // The replaced tag is 10 characters long.
  tagged.replace(tagged.find("[DozizoDU]"), 10, "[Lattisphere]");
  Previous previous;
  ASSERT_TRUE(ParseSavedBoard(tagged, previous.board, previous.seed));
  ExpectSameBoard(previous.board, GreaterLessBoard());
}

TEST(BoardFileTest, RefusesMalformedFilesAndKeepsTheBoard) {
  const std::string classic = ReadFixture("classic.sdk");
  const std::string gl = ReadFixture("greater_less.sgl");
  // Changes the first occurrence only. If the text to replace is absent the test fails, so a case
  // cannot go unedited without notice.
  auto edit = [](const std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    std::string out = text;
    if (at != std::string::npos) out.replace(at, from.size(), to);
    return out;
  };
  auto upTo = [](const std::string& text, const std::string& marker) {
    return text.substr(0, text.find(marker));
  };
  // The pencil line of row 0: nine groups of nine and eight separators make 89 characters, so
  // cutting it to 88 drops the last mark.
  const std::string penLine =
      "000000000|000000000|000000000|001001001|000000000|000000000|000000000|000000000|000000000";
  struct Case {
    const char* name;
    std::string text;
  };
  // Several cases sit just past a limit: 9 + 247 digits make a token of 256, and the short seed
  // text has eight characters. In "512000000" the 5 falls on column 0, where row 0 has the given
  // 4. In "02" the relation is a valid 0 and only the flag is out of range.
  const Case cases[] = {
      {"empty file", ""},
      {"blanks only", " \r\n\t\n"},
      {"eight lines of givens", upTo(ReadFixture("bare.sdk"), "1.4......")},
      {"short givens line", edit(classic, "400000805", "40000080")},
      {"letter in the givens", edit(classic, "400000805", "40000x805")},
      {"byte-order mark", "\xEF\xBB\xBF" + classic},
      {"token of 256 characters", edit(classic, "400000805", "400000805" + std::string(247, '0'))},
      {"long token after the givens", edit(classic, "[Lattisphere]", std::string(300, 'z'))},
      {"tag alone", upTo(classic, "[BoardPlay]")},
      {"missing play heading", edit(classic, "[BoardPlay]", "")},
      {"dot in the player's digits", edit(classic, "012000000", "012.00000")},
      {"player's digit on a given", edit(classic, "012000000", "512000000")},
      {"short player's line", edit(classic, "012000000", "01200000")},
      {"missing pencil heading", edit(classic, "[BoardPen]", "[BoardPencil]")},
      {"pencil line of 88", edit(classic, penLine, penLine.substr(0, 88))},
      {"eight pencil lines", edit(classic, penLine + "\r\n", "")},
      {"missing seed heading", edit(classic, "[Seed]\r\n", "")},
      {"no seed text", upTo(classic, "000042MVN")},
      {"short seed text", edit(classic, "000042MVN", "00042MVN")},
      {"bad seed letter", edit(classic, "000042MVN", "000042ZVN")},
      {"letter in a relation word", edit(gl, "00|10|20", "a0|10|20")},
      {"group flag 2", edit(gl, "00|10|20", "02|10|20")},
      {"short relation line", edit(gl, "00|10|20|30|40|50|60|70|80", "00|10|20|30|40|50|60|70|8")},
      {"relations without seed", upTo(gl, "[Seed]")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Previous previous;
    // Built separately from the same fixed data, so it is a true reference even if the read
    // changes the other one.
    const Previous untouched;
    EXPECT_FALSE(ParseSavedBoard(c.text, previous.board, previous.seed));
    ExpectSameBoard(previous.board, untouched.board);
    ExpectSameSeed(previous.seed, untouched.seed);
  }
}

}  // namespace
