/*
 * Checks a UTF-16 string class whose buffer may be null, and the conversions to and from UTF-8. A
 * null buffer and an empty one are different results here, so Contents maps null to an empty
 * optional and Show prints it without quotes. Tests build their subject with Make, run one
 * operation and compare through EXPECT_TEXT. Append, Mid, Right and InsertAt leave a null buffer
 * when nothing remains, while Assign keeps an empty text as an empty buffer.
 */
#include <climits>
#include <optional>
#include <string>

#include "gtest/gtest.h"
#include "tessel/base/ts_string.h"

namespace {

// nullopt stands for a null buffer.
using Text = std::optional<std::u16string>;

Text Contents(const CTsString& s) {
  if (s.Buffer() == nullptr) return std::nullopt;
  return std::u16string(s.Buffer());
}

std::string Show(const Text& t) {
  return t ? "\"" + TsUtf16ToUtf8(*t) + "\"" : "null";
}

// Builds a string whose buffer is null for a null text.
CTsString Make(const char16_t* text) {
  // A fresh string has a non-null empty buffer, so a null text must go through Assign to give a
  // null one.
  CTsString s;
  s.Assign(text);
  return s;
}

// A macro rather than a function, so a failure is reported at the calling line and callers can
// stream more text into it. Comparing the shown forms gives readable messages.
#define EXPECT_TEXT(s, expected) EXPECT_EQ(Show(Contents(s)), Show(expected))

TEST(StringTest, NewStringIsEmptyButNotNull) {
  CTsString s;
  ASSERT_NE(s.Buffer(), nullptr);
  EXPECT_EQ(s.Length(), 0);
  EXPECT_TRUE(s.Equals(u""));
  s.Assign(nullptr);
  EXPECT_EQ(s.Buffer(), nullptr);
  EXPECT_EQ(s.Length(), 0);
  // A null buffer is not equal even to the empty text, although both have length 0.
  EXPECT_FALSE(s.Equals(u""));
}

TEST(StringTest, Equals) {
  struct Case {
    const char16_t* s;
    const char16_t* text;
    bool equal;
  } cases[] = {
      {nullptr, u"", false},  {u"", u"", true},        {u"a", u"", false},     {u"", u"a", false},
      {u"abc", u"abc", true}, {u"abc", u"abd", false}, {u"abc", u"ab", false}, {u"ab", u"abc", false},
      {u"A", u"a", false},    {u"x", nullptr, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Make(c.s).Equals(c.text), c.equal)
        << Show(c.s ? Text(c.s) : Text()) << " vs " << Show(c.text ? Text(c.text) : Text());
  }
}

TEST(StringTest, AssignCopiesAndNullOtherGivesNull) {
  CTsString a(u"abc");
  CTsString b;
  b.AssignString(a);
  // Different addresses show that the text was copied, so a later change to one string cannot
  // reach the other.
  EXPECT_NE(a.Buffer(), b.Buffer());
  EXPECT_TEXT(b, Text(u"abc"));
  b.AssignString(Make(nullptr));
  EXPECT_TEXT(b, Text());
  CTsString copy(Make(nullptr));
  EXPECT_TEXT(copy, Text());
  CTsString deep(a);
  a.Assign(u"changed");
  EXPECT_TEXT(deep, Text(u"abc"));
}

TEST(StringTest, Append) {
  // Joining two empty texts gives null, not an empty buffer. A null on one side counts as no text.
  struct Case {
    const char16_t* s;
    const char16_t* other;
    Text expected;
  } cases[] = {
      {u"", u"", Text()},          {u"a", u"b", Text(u"ab")},  {nullptr, u"x", Text(u"x")},
      {u"a", nullptr, Text(u"a")}, {nullptr, nullptr, Text()}, {u"", u"cd", Text(u"cd")},
  };
  for (const Case& c : cases) {
    CTsString s = Make(c.s);
    s.AppendText(c.other);
    EXPECT_TEXT(s, c.expected);
    // The overload that takes a string object must agree with the one that takes a raw text, null
    // included.
    CTsString t = Make(c.s);
    t.Append(Make(c.other));
    EXPECT_TEXT(t, c.expected);
  }
}

TEST(StringTest, Find) {
  // Positions count from 1, which leaves 0 for not found: "lo" in "hello" is at 4. An empty or
  // null text is never found, and the first of several matches wins.
  struct Case {
    const char16_t* s;
    const char16_t* text;
    int position;
  } cases[] = {
      {u"hello", u"lo", 4}, {u"hello", u"x", 0},    {u"hello", u"", 0}, {u"", u"a", 0},
      {nullptr, u"a", 0},   {u"aaa", u"aa", 1},     {u"ab", u"abc", 0}, {u"hello", u"hello", 1},
      {u"abab", u"ba", 2},  {u"hello", nullptr, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Make(c.s).Find(c.text), c.position);
}

TEST(StringTest, Mid) {
  // Start counts from 0. A negative start uses up part of the count: -1 with 3 covers positions
  // -1, 0 and 1, which leaves "ab". The INT_MAX and INT_MIN cases need clipping that does not
  // overflow when start and count are combined.
  struct Case {
    int start;
    int count;
    Text expected;
  } cases[] = {
      {2, 10, Text(u"cdef")},      {-1, 3, Text(u"ab")},    {6, 1, Text()},  {0, 0, Text()},
      {1, 2, Text(u"bc")},         {0, 6, Text(u"abcdef")}, {7, 2, Text()},  {-6, 3, Text()},
      {2, INT_MAX, Text(u"cdef")}, {INT_MIN, 5, Text()},    {3, -1, Text()},
  };
  for (const Case& c : cases) {
    CTsString s(u"abcdef");
    s.Mid(c.start, c.count);
    EXPECT_TEXT(s, c.expected) << "Mid(" << c.start << ", " << c.count << ")";
  }
}

TEST(StringTest, Right) {
  // Asking for more than the 6 characters gives the whole text; zero or less gives null.
  struct Case {
    int n;
    Text expected;
  } cases[] = {{2, Text(u"ef")}, {6, Text(u"abcdef")}, {10, Text(u"abcdef")}, {0, Text()}, {-1, Text()}};
  for (const Case& c : cases) {
    CTsString s(u"abcdef");
    s.Right(c.n);
    EXPECT_TEXT(s, c.expected) << "Right(" << c.n << ")";
  }
}

TEST(StringTest, InsertAt) {
  // The index is clamped to the text: -3 inserts at the front and 99 at the end.
  struct Case {
    const char16_t* s;
    int index;
    const char16_t* text;
    Text expected;
  } cases[] = {
      {u"abcd", 2, u"XY", Text(u"abXYcd")},  {u"abcd", 0, u"XY", Text(u"XYabcd")},
      {u"abcd", 4, u"XY", Text(u"abcdXY")},  {u"abcd", 99, u"XY", Text(u"abcdXY")},
      {u"abcd", -3, u"XY", Text(u"XYabcd")}, {nullptr, 0, u"XY", Text(u"XY")},
      {u"ab", 1, nullptr, Text(u"ab")},      {u"", 0, u"", Text()},
  };
  for (const Case& c : cases) {
    CTsString s = Make(c.s);
    s.InsertAt(c.index, c.text);
    EXPECT_TEXT(s, c.expected) << "index " << c.index;
  }
}

TEST(StringTest, Trim) {
  // Only spaces are removed; a tab stays and shields what lies behind it. Trimming all-space text
  // gives null, but text that was empty already keeps its buffer.
  struct Case {
    const char16_t* s;
    Text expected;
  } cases[] = {
      {u"  a b  ", Text(u"a b")}, {u"\ta ", Text(u"\ta")}, {u" a\t", Text(u"a\t")}, {u"   ", Text()},
      {u"x", Text(u"x")},         {u"", Text(u"")},        {nullptr, Text()},
  };
  for (const Case& c : cases) {
    CTsString s = Make(c.s);
    s.Trim();
    EXPECT_TEXT(s, c.expected);
  }
}

TEST(StringTest, SetNumber) {
  // Width counts the minus sign, so -5 in width 3 is "-05". A number that is too long is not cut,
  // a negative width pads nothing, and a width of 40 stops at 19 characters.
  struct Case {
    int value;
    int width;
    const char16_t* expected;
  } cases[] = {
      {7, 3, u"007"},
      {1234, 2, u"1234"},
      {-5, 3, u"-05"},
      {0, 0, u"0"},
      {7, -4, u"7"},
      {INT_MIN, 0, u"-2147483648"},
      {5, 40, u"0000000000000000005"},
  };
  for (const Case& c : cases) {
    CTsString s(u"old");
    s.SetNumber(c.value, c.width);
    EXPECT_TEXT(s, Text(c.expected)) << c.value << " width " << c.width;
  }
}

// Operations given a text that points into the string itself must read it
// before the old buffer goes.
TEST(StringTest, OwnBufferAsArgument) {
  CTsString s(u"ab");
  s.AppendText(s.Buffer());
  EXPECT_TEXT(s, Text(u"abab"));
  // Inserts "abab" after the first letter of "abab": a + abab + bab.
  s.InsertAt(1, s.Buffer());
  EXPECT_TEXT(s, Text(u"aababbab"));
  // The source starts inside the buffer about to be replaced; from index 5 it reads "bab".
  s.AssignText(s.Buffer() + 5);
  EXPECT_TEXT(s, Text(u"bab"));
  s.Append(s);
  EXPECT_TEXT(s, Text(u"babbab"));
  s.AssignString(s);
  EXPECT_TEXT(s, Text(u"babbab"));
}

TEST(StringTest, Utf8Conversion) {
  // One character for each UTF-8 length from one to four bytes; the last is a surrogate pair in
  // UTF-16.
  const char16_t mixed[] = u"a\u00E9\u20AC\U0001F600";
  const std::string utf8 = TsUtf16ToUtf8(mixed);
  EXPECT_EQ(utf8, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(TsUtf8ToUtf16(utf8), std::u16string(mixed));

  // A high surrogate without its partner becomes U+FFFD, and the y after it is kept.
  const char16_t lone[] = {u'x', 0xD800, u'y', 0};
  EXPECT_EQ(TsUtf16ToUtf8(lone), "x\xEF\xBF\xBDy");
  EXPECT_EQ(TsUtf16ToUtf8(static_cast<const char16_t*>(nullptr)), "");
  // Bad lead byte, truncated sequence, overlong form, encoded surrogate.
  EXPECT_EQ(TsUtf8ToUtf16("\xFF"
                          "a\xE2\x82"),
            u"\uFFFDa\uFFFD");
  // The whole bad sequence gives one replacement character, not one per byte.
  EXPECT_EQ(TsUtf8ToUtf16("\xC0\xAF"), u"\uFFFD");
  EXPECT_EQ(TsUtf8ToUtf16("\xED\xA0\x80"), u"\uFFFD");
}

}  // namespace
