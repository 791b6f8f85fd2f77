/*
 * Turns a saved board's text into a checked record and back. TokenReader cuts the text or stream
 * into tokens, ReadTokens checks them section by section into a SavedBoardText, and Parse copies
 * that record to the board only once the whole of it has passed. For writing, FormatSavedBoard
 * builds the full string and WriteSavedBoard puts it out in one call. Both directions rely on the
 * same headings and column positions, so a change to one needs the matching change in the other.
 */
#include "engine/document/board_file.h"

#include "engine/solver/board_geometry.h"
#include "engine/solver/play_board.h"

namespace {

constexpr size_t kMaxToken = 255;
constexpr char kClassicTag[] = "[Lattisphere]";
constexpr char kGreaterLessTag[] = "[DozizoDU]";
constexpr char kPlayHeading[] = "[BoardPlay]";
constexpr char kPenHeading[] = "[BoardPen]";
constexpr char kRelationHeading[] = "[BoardGL]";
constexpr char kSeedHeading[] = "[Seed]";
// Nine groups of nine marks and eight separators make 89 characters; the relation line below has
// nine groups of two and makes 26.
constexpr size_t kPenLineLength = 9 * 9 + 8;
constexpr size_t kRelationLineLength = 9 * 2 + 8;

bool IsBlank(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Whitespace-separated tokens of a text or a stream, each at most kMaxToken
// characters; a longer token makes the whole text unreadable.
class TokenReader {
 public:
  explicit TokenReader(std::string_view text) : text_(text) {}
  explicit TokenReader(std::FILE* stream) : stream_(stream) {}

  enum Result { kToken, kEnd, kTooLong };

  // The token points into buffer_ and holds only until the next call. A token of 255 characters
  // passes; the 256th non-blank gives kTooLong. End of input closes a token just as a blank does,
  // so the last line needs no line end.
  Result Next(std::string_view& token) {
    int c = Get();
    while (c != EOF && IsBlank(c)) c = Get();
    if (c == EOF) return kEnd;
    size_t length = 0;
    while (c != EOF && !IsBlank(c)) {
      if (length == kMaxToken) return kTooLong;
      buffer_[length++] = static_cast<char>(c);
      c = Get();
    }
    token = std::string_view(buffer_, length);
    return kToken;
  }

 private:
  int Get() {
    if (stream_) return std::getc(stream_);
    if (offset_ >= text_.size()) return EOF;
    // Goes through unsigned char so that byte 0xFF reads as 255 and is not taken for EOF.
    return static_cast<unsigned char>(text_[offset_++]);
  }

  std::string_view text_;
  size_t offset_ = 0;
  std::FILE* stream_ = nullptr;
  char buffer_[kMaxToken];
};

// A token of at least minLength characters, or false.
bool NextLine(TokenReader& reader, std::string_view& token, size_t minLength) {
  // Longer tokens pass too; the callers look only at the characters they expect.
  return reader.Next(token) == TokenReader::kToken && token.size() >= minLength;
}

bool ReadTokens(TokenReader& reader, SavedBoardText& out) {
  out = SavedBoardText{};
  for (uint16_t& mask : out.pencil) mask = 511;
  std::string_view t;
  for (int r = 0; r < 9; ++r) {
    if (!NextLine(reader, t, 9)) return false;
    for (int c = 0; c < 9; ++c) {
      const char ch = t[c];
      if (ch >= '1' && ch <= '9') {
        out.givens[CellIndex(c, r)] = static_cast<uint8_t>(ch - '0');
      } else if (ch != '0' && ch != '.' && ch != '-') {
        return false;
      }
    }
  }

  switch (reader.Next(t)) {
    case TokenReader::kEnd:
      return true;
    case TokenReader::kTooLong:
      return false;
    case TokenReader::kToken:
      break;
  }
  // Any other token after the givens leaves the puzzle bare and the rest unread. Once a tag is
  // found, each later section up to the seed must be present, except the relations.
  if (t != kClassicTag && t != kGreaterLessTag) return true;
  out.bare = false;

  if (reader.Next(t) != TokenReader::kToken || t != kPlayHeading) return false;
  for (int r = 0; r < 9; ++r) {
    if (!NextLine(reader, t, 9)) return false;
    for (int c = 0; c < 9; ++c) {
      const char ch = t[c];
      if (ch < '0' || ch > '9') return false;
      if (ch == '0') continue;
      if (out.givens[CellIndex(c, r)] != 0) return false;
      out.playerValues[CellIndex(c, r)] = static_cast<uint8_t>(ch - '0');
    }
  }

  if (reader.Next(t) != TokenReader::kToken || t != kPenHeading) return false;
  for (int r = 0; r < 9; ++r) {
    if (!NextLine(reader, t, kPenLineLength)) return false;
    for (int c = 0; c < 9; ++c) {
      uint16_t mask = 511;
      // Any mark but '0' pencils the digit; the separators are not looked at.
      for (int k = 0; k < 9; ++k) {
        // Group c starts at 10 * c: group 2 covers 20 to 28, with its separator at 29. Marks
        // 100000001 clear bits 0 and 8, so 511 becomes 254.
        if (t[10 * c + k] != '0') mask &= static_cast<uint16_t>(~(1u << k));
      }
      out.pencil[CellIndex(c, r)] = mask;
    }
  }

  if (reader.Next(t) != TokenReader::kToken) return false;
  if (t == kRelationHeading) {
    out.hasRelations = true;
    for (int r = 0; r < 9; ++r) {
      if (!NextLine(reader, t, kRelationLineLength)) return false;
      for (int c = 0; c < 9; ++c) {
        const char word = t[3 * c];
        const char flag = t[3 * c + 1];
        if (word < '0' || word > '9' || (flag != '0' && flag != '1')) return false;
        out.glRelation[CellIndex(c, r)] = static_cast<uint16_t>(word - '0');
        out.glFlag[CellIndex(c, r)] = static_cast<uint8_t>(flag - '0');
      }
    }
    if (reader.Next(t) != TokenReader::kToken) return false;
  }

  if (t != kSeedHeading) return false;
  if (!NextLine(reader, t, BoardSeed::kSeedTextLength)) return false;
  return out.seed.ParseSeedText(t);
}

bool Parse(TokenReader& reader, CPlayBoard& board, BoardSeed& seed) {
  SavedBoardText text;
  if (!ReadTokens(reader, text)) return false;

  // Nothing can fail from here on, so the board may now be overwritten.
  board.Clear();
  for (int i = 0; i < 81; ++i) {
    if (text.givens[i] != 0) {
      board.values[i] = text.givens[i];
      // In the text record a given is its digit; on the board it is a flag beside the value. A
      // given 7 sets the value 7 and the flag 1.
      board.givens[i] = 1;
    } else {
      board.values[i] = text.playerValues[i];
    }
    board.pencil[i] = text.pencil[i];
    board.glRelation[i] = text.glRelation[i];
    board.glFlag[i] = text.glFlag[i];
  }
  // The text carries no candidates; they follow from the values and need all 81 in place.
  RecomputeCandidates(board.values, board.candidates);

  if (text.bare) {
    // A bare puzzle was entered by someone: it is not the previous board.
    seed.seed = 0;
    seed.level = BoardSeed::kCustom;
  } else {
    seed = text.seed;
  }
  return true;
}

}  // namespace

bool ReadSavedBoardText(std::string_view text, SavedBoardText& out) {
  TokenReader reader(text);
  return ReadTokens(reader, out);
}

bool ReadSavedBoardText(std::FILE* stream, SavedBoardText& out) {
  TokenReader reader(stream);
  return ReadTokens(reader, out);
}

bool ParseSavedBoard(std::string_view text, CPlayBoard& board, BoardSeed& seed) {
  TokenReader reader(text);
  return Parse(reader, board, seed);
}

bool ParseSavedBoard(std::FILE* stream, CPlayBoard& board, BoardSeed& seed) {
  if (!stream) return false;
  TokenReader reader(stream);
  return Parse(reader, board, seed);
}

std::string FormatSavedBoard(const CPlayBoard& board, const BoardSeed& seed, bool glMode) {
  std::string out;
  // A cell's digit goes into one of the two grids and '0' into the other: a given 5 is '5' in the
  // first and '0' in the second. The reader depends on this, as it refuses a player's digit on a
  // given.
  auto digitLine = [&](bool givenLine) {
    for (int r = 0; r < 9; ++r) {
      for (int c = 0; c < 9; ++c) {
        const int i = CellIndex(c, r);
        const bool show = (board.givens[i] != 0) == givenLine;
        out += static_cast<char>('0' + (show ? board.values[i] : 0));
      }
      out += "\r\n";
    }
  };

  digitLine(true);
  out += glMode ? kGreaterLessTag : kClassicTag;
  out += "\r\n";
  out += kPlayHeading;
  out += "\r\n";
  digitLine(false);

  out += kPenHeading;
  out += "\r\n";
  for (int r = 0; r < 9; ++r) {
    for (int c = 0; c < 9; ++c) {
      if (c > 0) out += '|';
      const unsigned mask = board.pencil[CellIndex(c, r)];
      // A set bit means not pencilled, so mask 510 is written as 1 followed by eight zeros.
      for (int k = 0; k < 9; ++k) out += (mask & (1u << k)) ? '0' : '1';
    }
    out += "\r\n";
  }

  if (glMode) {
    out += kRelationHeading;
    out += "\r\n";
    for (int r = 0; r < 9; ++r) {
      for (int c = 0; c < 9; ++c) {
        if (c > 0) out += '|';
        // The reader takes one character here, so the relation must lie within 0 to 9.
        out += static_cast<char>('0' + board.glRelation[CellIndex(c, r)]);
        out += board.glFlag[CellIndex(c, r)] ? '1' : '0';
      }
      out += "\r\n";
    }
  }

  out += kSeedHeading;
  out += "\r\n";
  out += seed.SeedText().data();
  return out;
}

bool WriteSavedBoard(std::FILE* stream, const CPlayBoard& board, const BoardSeed& seed, bool glMode) {
  if (!stream) return false;
  const std::string text = FormatSavedBoard(board, seed, glMode);
  // The flush brings out a write error that buffering would otherwise hide until later.
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
}
