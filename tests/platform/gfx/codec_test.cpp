/*
 * Checks the BMP writer and reader, JPEG decoding, and the calls that load or save pictures
 * through files and resources. Input pictures are made in memory: Bmp::Build lays out a BMP from
 * editable fields and EncodeJpeg compresses one flat colour. Decode hands the bytes to the loader,
 * and Pixels flattens the resulting surface so that a whole picture compares in one expectation.
 * Expected values are 5-6-5 words, so most checks also pin how wider channels are narrowed. The
 * file tests work under the device root, which is process-wide state that one test replaces and
 * must put back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

// After <cstdio>: the library's header uses size_t and FILE.
#include <jpeglib.h>

#include "platform/gfx/image.h"
#include "platform/os/device.h"
#include "platform/os/resources.h"

namespace platform {
namespace {

using SurfacePtr = std::unique_ptr<Surface>;
using Bytes = std::vector<uint8_t>;

// Appends the low byte first, whatever the host's byte order: 0x1234 becomes 0x34, 0x12. Higher
// bits of x are dropped, so a negative width cast to uint32_t still gives the right two's
// complement bytes.
void Put16(Bytes& v, uint32_t x) {
  v.push_back(uint8_t(x));
  v.push_back(uint8_t(x >> 8));
}
void Put32(Bytes& v, uint32_t x) {
  Put16(v, x & 0xFFFF);
  Put16(v, x >> 16);
}

// A BMP put together field by field, so that each test can spoil one field.
struct Bmp {
  // Written as the header's first field and also used by Build to pick the layout: 12 gives 16-bit
  // sizes and no compression field, while other values give the 40-byte layout, extended if
  // larger.
  uint32_t dib = 40;
  int32_t width = 1;
  // Positive means that the rows are stored bottom-up, negative that they are stored top-down.
  int32_t height = 1;
  uint16_t planes = 1;
  uint16_t bpp = 24;
  uint32_t compression = 0;
  // Zero leaves the palette length to the bit depth, so a 1-bit picture then has two entries.
  uint32_t colours = 0;
  std::vector<uint32_t> masks;  // r, g, b (and a)
  Bytes palette;
  // Build adds no padding, so a test must supply rows already filled up to a multiple of 4 bytes.
  Bytes pixels;  // rows as stored
  // Moves only the stored pixel offset. The bytes stay where they are, so the header then points
  // at the wrong place.
  int offsetAdjust = 0;

  // Builds the info header first, because the file header in front of it needs its final length.
  // Nothing is validated: inconsistent fields are written as given, which the malformed cases rely
  // on.
  Bytes Build() const {
    Bytes h;
    Put32(h, dib);
    if (dib == 12) {
      Put16(h, uint32_t(width));
      Put16(h, uint32_t(height));
      Put16(h, planes);
      Put16(h, bpp);
    } else {
      Put32(h, uint32_t(width));
      Put32(h, uint32_t(height));
      Put16(h, planes);
      Put16(h, bpp);
      Put32(h, compression);
      Put32(h, uint32_t(pixels.size()));
      Put32(h, 2835);
      Put32(h, 2835);
      Put32(h, colours);
      Put32(h, 0);
      // Headers above 40 bytes carry four masks inside them, with zero for any that the test left
      // out. That makes 56 bytes, and the loop below pads larger sizes with zeros.
      for (size_t i = 0; dib > 40 && i < 4; ++i) Put32(h, i < masks.size() ? masks[i] : 0);
      while (h.size() < dib) h.push_back(0);
      // With a 40-byte header the masks come after it. They still go into h, so the pixel offset
      // counts them: three masks give 14 + 40 + 12 = 66.
      if (dib == 40)
        for (uint32_t m : masks) Put32(h, m);
    }
    Bytes out{'B', 'M'};
    const uint32_t offset = uint32_t(14 + h.size() + palette.size() + offsetAdjust);
    Put32(out, uint32_t(14 + h.size() + palette.size() + pixels.size()));
    Put32(out, 0);
    Put32(out, offset);
    out.insert(out.end(), h.begin(), h.end());
    out.insert(out.end(), palette.begin(), palette.end());
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
  }
};

// The returned pointer takes ownership of the surface and is null when loading fails.
SurfacePtr Decode(const Bytes& b) {
  return SurfacePtr(LoadImageFromMemory(b.data(), b.size()));
}

// Reads through Row, top row first, so the result is independent of the order in which the file
// stored its rows and leaves out any row padding.
std::vector<uint16_t> Pixels(const Surface& s) {
  std::vector<uint16_t> v;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) v.push_back(s.Row(y)[x]);
  return v;
}

TEST(BmpWriterTest, HeadersAndRowsAreExact) {
  SurfacePtr s(HalCreateSurface(3, 2));
  const uint16_t top[3] = {0xF800, 0x07E0, 0x001F}, bottom[3] = {0xF81F, 0xFFFF, 0x1234};
  std::copy_n(top, 3, s->Row(0));
  std::copy_n(bottom, 3, s->Row(1));
  const Bytes b = EncodeBmp16(s.get(), nullptr);
  // The expected file is spelled out byte by byte instead of being decoded, so a mistake shared by
  // reader and writer can't hide. Its 66 bytes of headers are 14 + 40 + 12, and each row of three
  // pixels takes 6 bytes padded to 8, which makes 16.
  Bytes expected{'B', 'M'};
  Put32(expected, 66 + 16);  // file size
  Put32(expected, 0);
  Put32(expected, 66);  // pixels follow the three masks
  Put32(expected, 40);
  Put32(expected, 3);
  Put32(expected, 2);  // positive: bottom-up
  Put16(expected, 1);
  Put16(expected, 16);
  Put32(expected, 3);  // bit fields
  Put32(expected, 16);
  Put32(expected, 2835);
  Put32(expected, 2835);
  Put32(expected, 0);
  Put32(expected, 0);
  Put32(expected, 0xF800);
  Put32(expected, 0x07E0);
  Put32(expected, 0x001F);
  // The height is positive, so the bottom row has to come first.
  for (uint16_t p : bottom) Put16(expected, p);
  Put16(expected, 0);  // row padding to 8 bytes
  for (uint16_t p : top) Put16(expected, p);
  Put16(expected, 0);
  EXPECT_EQ(b, expected);
}

TEST(BmpWriterTest, ReaderRoundTripsWhatTheWriterWrites) {
  SurfacePtr s(HalCreateSurface(5, 3));
  // The fifteen values all differ, so a swapped row or column shows up in the comparison.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) s->Row(y)[x] = uint16_t(x * 0x1111 + y * 0x0F0F);
  SurfacePtr back = Decode(EncodeBmp16(s.get(), nullptr));
  ASSERT_TRUE(back);
  EXPECT_EQ(Pixels(*back), Pixels(*s));
  // The right edge 9 is cut to the width 5, leaving 5 - 1 = 4 columns, and the piece's first pixel
  // is the source pixel at x 1, y 1.
  const Rect part{1, 1, 9, 2};  // clamped to x 1..4 of row 1
  SurfacePtr piece = Decode(EncodeBmp16(s.get(), &part));
  ASSERT_TRUE(piece);
  EXPECT_EQ(piece->width, 4);
  EXPECT_EQ(piece->height, 1);
  EXPECT_EQ(piece->Row(0)[0], s->Row(1)[1]);
  // The left edge 7 lies beyond the width 5, so nothing remains after clamping and the writer
  // returns no bytes at all, not a file with an empty picture.
  const Rect outside{7, 0, 9, 3};
  EXPECT_TRUE(EncodeBmp16(s.get(), &outside).empty());
}

TEST(BmpReaderTest, TwentyFourBitTruncatesLikeColourValues) {
  Bmp bmp;
  bmp.width = 2;
  bmp.height = 2;
  // Bottom row first, BGR, each row padded to 8 bytes.
  bmp.pixels = {0xFF, 0x00, 0xFF, 7,    3,    7,    0, 0,  // magenta, nearly black
                0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0};
  SurfacePtr s = Decode(bmp.Build());
  ASSERT_TRUE(s);
  // Channels are cut, not rounded: the nearly black pixel has 7 >> 3 = 0 for red and blue and 3 >>
  // 2 = 0 for green, so it becomes exactly 0x0000. The first two values are the top row, which was
  // stored last.
  EXPECT_EQ(Pixels(*s), (std::vector<uint16_t>{0xF800, 0xFFFF, 0xF81F, 0x0000}));
  // The same bytes with a negative height swap the two rows.
  bmp.height = -2;  // top-down
  s = Decode(bmp.Build());
  ASSERT_TRUE(s);
  EXPECT_EQ(Pixels(*s), (std::vector<uint16_t>{0xF81F, 0x0000, 0xF800, 0xFFFF}));
}

TEST(BmpReaderTest, ThirtyTwoBitAndBitFields) {
  Bmp plain;
  plain.bpp = 32;
  plain.pixels = {0x10, 0x20, 0xFF, 0x00};  // B G R X
  SurfacePtr s = Decode(plain.Build());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Row(0)[0], PackRGB565(0xFF, 0x20, 0x10));

  // Channels in an unusual order, masks after a 40-byte header.
  Bmp fields = plain;
  fields.compression = 3;
  // Red now sits in the lowest byte, so the stored 0x10 becomes red and 0xFF becomes blue, the
  // reverse of the plain 32-bit reading.
  fields.masks = {0x000000FF, 0x0000FF00, 0x00FF0000};
  s = Decode(fields.Build());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Row(0)[0], PackRGB565(0x10, 0x20, 0xFF));

  // 16-bit 5-6-5 fields keep the value; plain 16-bit is 5-5-5.
  Bmp b565;
  b565.bpp = 16;
  b565.compression = 3;
  // A 56-byte header holds the masks itself, so this covers the other place where the reader has
  // to look for them.
  b565.dib = 56;
  b565.masks = {0xF800, 0x07E0, 0x001F, 0};
  b565.pixels = {0x34, 0x12, 0, 0};
  s = Decode(b565.Build());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Row(0)[0], 0x1234);
  Bmp b555 = b565;
  b555.compression = 0;
  b555.dib = 40;
  b555.masks.clear();
  // The word 0x7FFF has all fifteen colour bits set. Green has only 5 bits here and must be
  // widened so that 31 becomes 63, or white would not come out as 0xFFFF.
  b555.pixels = {0xFF, 0x7F, 0, 0};  // white in 5-5-5
  s = Decode(b555.Build());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Row(0)[0], 0xFFFF);
}

TEST(BmpReaderTest, AlphaIsKeptForThirtyTwoBitPictures) {
  Bmp bmp;
  bmp.bpp = 32;
  bmp.width = 2;
  // The second pixel's alpha of zero is kept because the first pixel has 0x80. Only when the whole
  // picture has zero alpha, as in the second half of the test, is that byte taken as unused and
  // every pixel made opaque.
  bmp.pixels = {0, 0, 0xFF, 0x80, 0, 0xFF, 0, 0x00};
  RgbaImage rgba;
  const Bytes b = bmp.Build();
  ASSERT_TRUE(DecodeBmpRgba(b.data(), b.size(), &rgba));
  EXPECT_EQ(rgba.pixels, (std::vector<uint32_t>{0x80FF0000u, 0x0000FF00u}));
  bmp.pixels = {0, 0, 0xFF, 0, 0, 0xFF, 0, 0};  // no alpha anywhere: opaque
  const Bytes opaque = bmp.Build();
  ASSERT_TRUE(DecodeBmpRgba(opaque.data(), opaque.size(), &rgba));
  EXPECT_EQ(rgba.pixels, (std::vector<uint32_t>{0xFFFF0000u, 0xFF00FF00u}));
}

TEST(BmpReaderTest, PalettedPictures) {
  Bmp one;
  one.bpp = 1;
  one.width = 3;
  one.palette = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};
  // The highest bit is the leftmost pixel: 1, 0, 1 gives white, black, white. The remaining bits
  // and bytes are padding.
  one.pixels = {0b10100000, 0, 0, 0};
  SurfacePtr s = Decode(one.Build());
  ASSERT_TRUE(s);
  EXPECT_EQ(Pixels(*s), (std::vector<uint16_t>{0xFFFF, 0x0000, 0xFFFF}));

  Bmp four;
  four.bpp = 4;
  four.width = 2;
  four.colours = 3;
  four.palette = {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0};
  // The high nibble is the left pixel, so 0x21 reads entry 2 and then entry 1. Entries are stored
  // blue first, which makes these blue and green.
  four.pixels = {0x21, 0, 0, 0};
  s = Decode(four.Build());
  ASSERT_TRUE(s);
  EXPECT_EQ(Pixels(*s), (std::vector<uint16_t>{0x001F, 0x07E0}));

  Bmp core;  // the 12-byte header with 3-byte palette entries
  core.dib = 12;
  core.bpp = 8;
  core.width = 1;
  // This header has no field for a colour count, so all 256 entries have to be present for 8 bits.
  for (int i = 0; i < 256; ++i) core.palette.insert(core.palette.end(), {uint8_t(i), 0, 0});
  core.pixels = {200, 0, 0, 0};
  s = Decode(core.Build());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Row(0)[0], PackRGB565(0, 0, 200));
}

TEST(BmpReaderTest, MalformedPicturesFailCleanly) {
  Bmp good;
  good.width = 2;
  good.pixels = {1, 2, 3, 4, 5, 6, 0, 0};
  // The unspoilt picture must decode first, or the failures below would prove nothing about the
  // field that was changed.
  ASSERT_TRUE(Decode(good.Build()));
  struct Case {
    const char* what;
    Bmp bmp;
  };
  std::vector<Case> cases;
  // Works on a copy of the good picture, so each case differs from a working one by a single kind
  // of damage.
  auto spoil = [&](const char* what, auto change) {
    Bmp b = good;
    change(b);
    cases.push_back({what, b});
  };
  spoil("unknown header size", [](Bmp& b) { b.dib = 64; });
  spoil("zero width", [](Bmp& b) { b.width = 0; });
  spoil("negative width", [](Bmp& b) { b.width = -2; });
  spoil("zero height", [](Bmp& b) { b.height = 0; });
  // INT32_MIN has no positive counterpart in 32 bits, so the reader can't simply negate it to get
  // a row count.
  spoil("most negative height", [](Bmp& b) { b.height = INT32_MIN; });
  spoil("two planes", [](Bmp& b) { b.planes = 2; });
  spoil("7 bits", [](Bmp& b) { b.bpp = 7; });
  spoil("run-length compression", [](Bmp& b) { b.compression = 1; });
  spoil("bit fields at 24 bits", [](Bmp& b) {
    b.compression = 3;
    b.masks = {0xFF0000, 0xFF00, 0xFF};
  });
  // One row needs 2 * 3 = 6 bytes padded to 8, so 7 bytes are one too few even though both pixels
  // are there.
  spoil("pixels cut short", [](Bmp& b) { b.pixels.resize(7); });
  spoil("rows beyond the end", [](Bmp& b) { b.height = 2; });
  // At 3 bytes a pixel this asks for 3 * 2^40 bytes, which overflows 32-bit size arithmetic.
  spoil("huge picture", [](Bmp& b) {
    b.width = 1 << 20;
    b.height = 1 << 20;
  });
  spoil("offset past the end", [](Bmp& b) { b.offsetAdjust = 1000; });
  spoil("offset inside the header", [](Bmp& b) { b.offsetAdjust = -20; });
  Bmp fields;
  fields.bpp = 32;
  fields.compression = 3;
  fields.pixels = {0, 0, 0, 0};
  auto spoilFields = [&](const char* what, std::vector<uint32_t> masks) {
    Bmp b = fields;
    b.masks = masks;
    cases.push_back({what, b});
  };
  // The red and green masks share bit 16.
  spoilFields("overlapping masks", {0xFF0000, 0x01FF00, 0xFF});
  spoilFields("holes in a mask", {0xF0F000, 0xFF, 0xF000000});
  spoilFields("a zero mask", {0xFF0000, 0, 0xFF});
  Bmp paletted;
  paletted.bpp = 8;
  paletted.colours = 2;
  paletted.palette = {0, 0, 0, 0, 1, 1, 1, 0};
  // The palette has entries 0 and 1, so index 2 is the first one out of range.
  paletted.pixels = {2, 0, 0, 0};
  cases.push_back({"index past the palette", paletted});
  Bmp tooMany = paletted;
  tooMany.bpp = 1;
  // One bit can select two entries. The palette really holds three, so the declared count alone is
  // what makes this fail.
  tooMany.colours = 3;
  tooMany.pixels = {0, 0, 0, 0};
  tooMany.palette.resize(12);
  cases.push_back({"more colours than the bits allow", tooMany});
  for (const Case& c : cases) EXPECT_FALSE(Decode(c.bmp.Build())) << c.what;

  const Bytes bytes = good.Build();
  // Tries each shorter length from 0 to 61 of the 62-byte file, so a cut in either header or in
  // the pixels must fail.
  for (size_t n = 0; n < bytes.size(); ++n)
    EXPECT_FALSE(Decode(Bytes(bytes.begin(), bytes.begin() + n))) << n;
  EXPECT_EQ(LoadImageFromMemory(nullptr, 10), nullptr);
  // In this overload the second argument is the end of the data, and here it lies before the
  // start.
  EXPECT_EQ(LoadImageFromMemory(bytes.data() + 4, bytes.data()), nullptr);
  const Bytes gif{'G', 'I', 'F', '8', '9', 'a'};
  EXPECT_EQ(Decode(gif), nullptr);
}

// Compresses a picture of one flat colour. Flat input at quality 100 keeps the loss small enough
// for the decoded value to be compared with a narrow tolerance.
Bytes EncodeJpeg(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  jpeg_compress_struct info;
  jpeg_error_mgr err;
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = JDIMENSION(w);
  info.image_height = JDIMENSION(h);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space, so that has to be set before this call.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(size_t(w) * 3);
  for (int x = 0; x < w; ++x) {
    row[3 * x] = r;
    row[3 * x + 1] = g;
    row[3 * x + 2] = b;
  }
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  // libjpeg allocated the buffer, since out began as null. Its bytes are copied here, and out and
  // size are final only after jpeg_finish_compress.
  Bytes bytes(out, out + size);
  jpeg_destroy_compress(&info);
  free(out);
  return bytes;
}

TEST(JpegTest, DecodesThroughTheSameTruncation) {
  // Neither 17 nor 9 is a multiple of the 8-pixel block, so the decoder must trim the partly
  // filled blocks at the edges.
  const Bytes jpeg = EncodeJpeg(17, 9, 200, 100, 40);
  SurfacePtr s = Decode(jpeg);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->width, 17);
  EXPECT_EQ(s->height, 9);
  const uint16_t p = s->Row(4)[8];
  // The exact fields would be 25, 25 and 5. One step either way allows for JPEG's loss.
  EXPECT_NEAR(p >> 11, 200 >> 3, 1);
  EXPECT_NEAR((p >> 5) & 63, 100 >> 2, 1);
  EXPECT_NEAR(p & 31, 40 >> 3, 1);
}

TEST(JpegTest, DamagedDataFailsCleanly) {
  const Bytes jpeg = EncodeJpeg(8, 8, 10, 20, 30);
  for (size_t n : {size_t(3), size_t(4), size_t(20), jpeg.size() / 3}) {
    SurfacePtr s = Decode(Bytes(jpeg.begin(), jpeg.begin() + n));
    EXPECT_FALSE(s) << n;
  }
  // A start marker and an application segment whose length of 2 covers only the length field
  // itself, followed by bytes that aren't a marker.
  Bytes garbage{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x02, 0xAB, 0xCD};
  EXPECT_FALSE(Decode(garbage));
}

// Makes the device root before each test, because the tests also open files there directly with
// host paths. Host gives the host path of a name that the kit writes with a leading backslash.
class FileTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(Device().deviceRoot); }
  static std::string Host(const char* name) { return Device().deviceRoot + "/" + name; }
};

TEST_F(FileTest, SaveSurfaceAsBmpAddsTheExtension) {
  SurfacePtr s(HalCreateSurface(2, 2));
  s->Row(0)[0] = 0xABCD;
  // A file left by an earlier run would let the checks below pass without anything being saved.
  std::filesystem::remove(Host("shot.bmp"));
  ASSERT_TRUE(SaveSurfaceAsBmp(s.get(), u"\\shot", nullptr));
  std::ifstream in(Host("shot.bmp"), std::ios::binary);
  const Bytes written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, EncodeBmp16(s.get(), nullptr));
  SurfacePtr back(LoadImageFromFile(u"\\shot.bmp"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Row(0)[0], 0xABCD);
  EXPECT_FALSE(SaveSurfaceAsBmp(nullptr, u"\\none", nullptr));
  EXPECT_FALSE(LoadImageFromFile(u"\\missing.bmp"));
}

// Uses no fixture, since FileTest would create the root beforehand. The settings are global, so
// they are copied first and restored at the end; the checks are EXPECTs, which let the test go on
// to that point after a failure.
TEST(ScreenshotTest, TheDeviceRootIsMadeWhenMissing) {
  const DeviceSettings saved = Device();
  DeviceSettings d = saved;
  const std::filesystem::path home =
      std::filesystem::temp_directory_path() / ("kit-root-" + std::to_string(::getpid()));
  std::filesystem::remove_all(home);
  d.deviceRoot = (home / "device").string();
  SetDeviceForTesting(d);
  SurfacePtr s(HalCreateSurface(4, 4));
  EXPECT_TRUE(SaveSurfaceAsBmp(s.get(), u"\\wqj", nullptr));
  EXPECT_TRUE(std::filesystem::exists(home / "device" / "wqj.bmp"));
  // Only the root is made on demand. Missing folders below it make the save fail.
  EXPECT_FALSE(SaveSurfaceAsBmp(s.get(), u"\\no\\such\\folder", nullptr));
  SetDeviceForTesting(saved);
  std::filesystem::remove_all(home);
}

TEST_F(FileTest, MapFileReadOnlyGivesTheWholeFile) {
  {
    // The inner block closes both streams, so the contents are written out before the files are
    // mapped.
    std::ofstream out(Host("mapped.bin"), std::ios::binary);
    out << "package bytes";
    std::ofstream empty(Host("empty.bin"), std::ios::binary);
  }
  FileMapping* m = MapFileReadOnly("\\mapped.bin");
  ASSERT_NE(m, nullptr);
  EXPECT_GE(m->file, 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m->start), size_t(m->end - m->start)), "package bytes");
  UnmapFile(m);
  // An empty file still gives a mapping, with start equal to end, so callers can tell it from a
  // missing file, which gives null.
  FileMapping* e = MapFileReadOnly(u"\\empty.bin");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->start, e->end);
  UnmapFile(e);
  EXPECT_EQ(MapFileReadOnly("\\no such file"), nullptr);
  EXPECT_EQ(MapFileReadOnly("\\"), nullptr) << "a folder is not mapped";
}

TEST(ResourceImageTest, LoadsAPictureResource) {
  Bmp bmp;
  bmp.pixels = {0, 0, 0xFF, 0};
  // Static, so the registered pointer stays valid after this test returns.
  static const Bytes bytes = bmp.Build();
  RegisterResource(9101, "BITMAP", bytes.data(), bytes.size());
  SurfacePtr s(LoadImageFromResource(nullptr, 9101, "BITMAP"));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Row(0)[0], 0xF800);
  EXPECT_FALSE(LoadImageFromResource(nullptr, 9102, "BITMAP"));
  SurfacePtr wide(LoadImageFromResource(GetModuleHandle(), 9101, u"BITMAP"));
  EXPECT_TRUE(wide);
}

}  // namespace
}  // namespace platform
