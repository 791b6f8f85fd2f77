// Image references and handles: pictures of the build's packages load at
// the first handle's use and go with the last release; the hue rotation.
#include "tessel/ui/gfx/image_ref.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/files.h"
#include "tessel/ui/gfx/image_set.h"
#include "tessel/ui/res/package.h"
#include "tests/tessel/ui/image_fixture.h"

namespace {

// Opens a real package from the build's output folder for each test. The program folder is
// process-wide state, so it is saved first and put back afterwards.
class ImageRefs : public uitest::HeadlessScreen {
 protected:
  void SetUp() override {
    uitest::HeadlessScreen::SetUp();
    saved_ = platform::ProgramFolder();
    platform::SetProgramFolderForTesting(LS_BIN_DIR);
    package_ = std::make_unique<CTsPackage>(u"pkgs.vfs");
    // A fatal failure here keeps the test body from running with an empty package; TearDown still
    // runs and restores the folder.
    ASSERT_GT(package_->EntryCount(), 0);
  }
  void TearDown() override {
    package_.reset();
    platform::SetProgramFolderForTesting(saved_);
    uitest::HeadlessScreen::TearDown();
  }

  std::string saved_;
  std::unique_ptr<CTsPackage> package_;
};

TEST_F(ImageRefs, PictureLoadsAtFirstUseAndGoesWithTheLastHandle) {
  CTsImageSet set;
  // The counters are global and carry over from earlier tests, so only differences from this copy
  // are compared.
  const TsImageStats before = g_imageStats;
  CTsImageSlot* slot = set.Slot(0);
  ASSERT_EQ(set.DefinePackageImage(slot, package_.get(), u"Skin_TILES.bmp"), 1);
  CTsImageRef* ref = slot->GetRef();
  ASSERT_NE(ref, nullptr);
  // Defining a slot only records where the picture comes from; the image object does not exist
  // yet.
  EXPECT_FALSE(ref->IsLoaded());
  EXPECT_EQ(ref->m_image, nullptr);

  auto first = std::make_unique<CTsImageHandle>();
  auto second = std::make_unique<CTsImageHandle>();
  EXPECT_EQ(first->BindSlot(slot, false), 1);
  EXPECT_EQ(second->BindSlot(slot, false), 1);
  EXPECT_EQ(g_imageStats.loads, before.loads) << "binding loads nothing";

  CTsImage* image = first->GetImage();
  ASSERT_NE(image, nullptr);
  EXPECT_GT(image->GetWidth(), 0);
  EXPECT_EQ(g_imageStats.loads, before.loads + 1);
  EXPECT_EQ(first->GetImage(), image) << "a handle acquires once";
  EXPECT_EQ(ref->m_acquireCount, 1);

  EXPECT_EQ(second->GetImage(), image);
  EXPECT_EQ(ref->m_acquireCount, 2);
  EXPECT_EQ(g_imageStats.loads, before.loads + 1) << "the second handle only counts";

  // The count falls from 2 to 1, so the picture must stay, and at the same address.
  first.reset();
  EXPECT_TRUE(ref->IsLoaded());
  EXPECT_EQ(ref->m_image.get(), image);
  // This brings the count to 0, which unloads the picture and destroys the image, so `image`
  // dangles from here on.
  second.reset();
  EXPECT_FALSE(ref->IsLoaded());
  EXPECT_EQ(ref->m_image, nullptr);
  EXPECT_EQ(g_imageStats.unloads, before.unloads + 1);

  CTsImageHandle third;
  // Passing true acquires during the bind, so the picture is loaded again without a GetImage call.
  third.BindSlot(slot, true);
  EXPECT_TRUE(third.IsAcquired());
  ASSERT_NE(ref->m_image, nullptr);
  EXPECT_GT(ref->m_image->GetWidth(), 0);
  EXPECT_EQ(g_imageStats.loads, before.loads + 2);
}

TEST_F(ImageRefs, SetRefAssignClearAndCopiesMoveOnlyTheirOwnAcquisition) {
  CTsImageSet set;
  set.DefinePackageImage(set.Slot(0), package_.get(), u"Skin_TILES.bmp");
  set.DefinePackageImage(set.Slot(1), package_.get(), u"Skin_SUDOKU.bmp");
  CTsImageRef* a = set.Slot(0)->GetRef();
  CTsImageRef* b = set.Slot(1)->GetRef();

  CTsImageHandle h;
  EXPECT_EQ(h.GetImage(), nullptr) << "an empty handle";
  EXPECT_EQ(h.SetRef(a, true), 1);
  EXPECT_EQ(a->m_acquireCount, 1);
  // Setting the same reference again changes nothing, even with acquiring asked for; a second
  // count here would never be matched, because a handle releases once.
  EXPECT_EQ(h.SetRef(a, true), 0) << "the reference already held";
  EXPECT_EQ(a->m_acquireCount, 1);

  {
    // Both ways of copying take over the reference but not the acquisition. If a copy believed it
    // had acquired, its end would take away h's count and unload the picture while h still uses
    // it.
    CTsImageHandle copy(h);
    CTsImageHandle assigned;
    assigned.Assign(h);
    EXPECT_EQ(copy.GetRef(), a);
    EXPECT_EQ(assigned.GetRef(), a);
    EXPECT_FALSE(copy.IsAcquired());
    EXPECT_FALSE(assigned.IsAcquired());
    EXPECT_EQ(a->m_acquireCount, 1);
  }
  EXPECT_EQ(a->m_acquireCount, 1) << "copies released nothing of h's";

  // Changing the reference releases the acquisition on a, whose count goes from 1 to 0.
  EXPECT_EQ(h.SetRef(b, false), 1);
  EXPECT_FALSE(a->IsLoaded()) << "the old reference is let go";
  EXPECT_FALSE(b->IsLoaded()) << "not acquired without asking";
  h.GetImage();
  EXPECT_TRUE(b->IsLoaded());
  h.Clear();
  EXPECT_FALSE(b->IsLoaded());
  EXPECT_EQ(h.GetRef(), nullptr);

  {
    CTsImageMember member;
    member.m_handle.BindSlot(set.Slot(1), true);
    EXPECT_TRUE(b->IsLoaded());
  }
  EXPECT_FALSE(b->IsLoaded()) << "a member releases its handle's acquisition";
}

TEST_F(ImageRefs, ExtraReleasesAndDisabledReferencesAreIgnored) {
  CTsImageSet set;
  set.DefinePackageImage(set.Slot(0), package_.get(), u"Skin_TILES.bmp");
  CTsImageRef* ref = set.Slot(0)->GetRef();
  // Release reports whether it gave back a count, and at zero it must not go below, since a
  // negative count has a meaning of its own.
  EXPECT_EQ(ref->Release(), 0);
  EXPECT_EQ(ref->m_acquireCount, 0);
  ASSERT_NE(ref->Acquire(), nullptr);
  EXPECT_EQ(ref->Release(), 1);
  EXPECT_EQ(ref->Release(), 0);
  EXPECT_EQ(ref->m_acquireCount, 0);

  // A count of -1 disables the reference: acquiring yields null, loads nothing and leaves the
  // count as it is.
  ref->m_acquireCount = -1;
  CTsImageHandle h;
  h.SetRef(ref, true);
  EXPECT_EQ(h.GetImage(), nullptr);
  EXPECT_FALSE(h.IsAcquired()) << "nothing was counted, so nothing may be released";
  EXPECT_EQ(ref->m_image, nullptr);
  // The handle still holds the reference but acquired nothing, so clearing it must not move the
  // -1.
  h.Clear();
  EXPECT_EQ(ref->m_acquireCount, -1);
  // Back to an ordinary unused reference before the set is destroyed.
  ref->m_acquireCount = 0;
}

TEST_F(ImageRefs, AnUnreadableSourceStillCountsAsLoaded) {
  CTsImageSet set;
  set.DefinePackageImage(set.Slot(0), package_.get(), u"NoSuchPicture.bmp");
  CTsImageHandle h;
  h.BindSlot(set.Slot(0), false);
  CTsImage* image = h.GetImage();
  // The image object exists even though its source could not be read, so a non-null result does
  // not prove there are pixels; the surface tells.
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->m_surface, nullptr);
  EXPECT_TRUE(set.Slot(0)->GetRef()->IsLoaded());
}

TEST_F(ImageRefs, DestroyingTheReferenceReleasesWhatOthersStillHold) {
  const TsImageStats before = g_imageStats;
  {
    // The slot is declared before the set and so is destroyed after it, with two acquisitions
    // still open.
    CTsImageSlot slot;
    CTsImageSet set;
    set.DefinePackageImage(&slot, package_.get(), u"Skin_TILES.bmp");
    ASSERT_NE(slot.GetRef()->Acquire(), nullptr);
    ASSERT_NE(slot.GetRef()->Acquire(), nullptr);
  }
  // Two open counts still make one unload, matching the single load.
  EXPECT_EQ(g_imageStats.unloads, before.unloads + 1);
  EXPECT_EQ(g_imageStats.loads, before.loads + 1);
}

// --- recolouring ---------------------------------------------------------

// Raw RGB565 rows of a surface's pitch.
class RawStream : public CTsImageStream {
 public:
  // `pixels` holds w * h values without padding, while a surface row may be longer, so each row is
  // copied to its own pitch offset and the remainder stays zero.
  RawStream(int w, int h, const std::vector<uint16_t>& pixels) : w_(w), h_(h) {
    const int pitch = platform::SurfacePitch(w);
    bytes_.assign(static_cast<size_t>(pitch) * h, 0);
    for (int y = 0; y < h; ++y)
      std::memcpy(&bytes_[static_cast<size_t>(y) * pitch], &pixels[static_cast<size_t>(y) * w],
                  size_t(w) * 2);
  }
  // The stream serves as its own non-null handle; the other calls ignore it.
  void* Open() override { return this; }
  void Begin(void*) override {}
  int32_t Size() override { return static_cast<int32_t>(bytes_.size()); }
  // Copies everything at once, so the buffer must hold at least Size() bytes.
  bool Read(void*, void* buffer) override {
    std::memcpy(buffer, bytes_.data(), bytes_.size());
    return true;
  }
  void End(void*) override {}
  int32_t Width() override { return w_; }
  int32_t Height() override { return h_; }

 private:
  int w_, h_;
  std::vector<uint8_t> bytes_;
};

constexpr uint16_t kMagenta = 0xF81F;
constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kGreen = 0x07E0;
constexpr uint16_t kBlue = 0x001F;
// 4 x 2, with the colour key in both columns' scan order.
const std::vector<uint16_t> kPalette = {kRed, kMagenta, 0x8410, 0x4A69, kGreen, kBlue, 0xFFFF, kMagenta};

struct Rgb {
  int r, g, b;
};
// Widens each channel to 8 bits with the low bits left zero: 0x8410 gives 128, 128, 128 and 0xFFFF
// gives 248, 252, 248.
Rgb Expand(uint16_t p) {
  return {(p >> 8) & 0xF8, (p >> 3) & 0xFC, (p & 0x1F) << 3};
}

// Holds a keyed 4 x 2 picture loaded through one acquired handle, so each test starts with a count
// of 1 and known pixels.
class Recolour : public uitest::HeadlessScreen {
 protected:
  void SetUp() override {
    uitest::HeadlessScreen::SetUp();
    set_.DefineRawStreamImageKeyed(set_.Slot(0), &stream_, 0xFF00FF);
    handle_.BindSlot(set_.Slot(0), true);
    ref_ = set_.Slot(0)->GetRef();
    ASSERT_NE(ref_->m_image, nullptr);
    ASSERT_EQ(ref_->m_image->GetWidth(), 4);
  }
  void TearDown() override {
    // Lets the picture go while the headless screen is still set up.
    handle_.Clear();
    uitest::HeadlessScreen::TearDown();
  }
  // Reads row by row, so index y * 4 + x matches kPalette; index 7 is the key pixel at (3, 1).
  std::vector<uint16_t> Pixels() {
    std::vector<uint16_t> out;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) out.push_back(ref_->m_image->GetPixel(x, y));
    return out;
  }

  // The stream is declared before the set that refers to it and therefore outlives it; the handle
  // comes after the set and goes first.
  RawStream stream_{4, 2, kPalette};
  CTsImageSet set_;
  CTsImageHandle handle_;
  CTsImageRef* ref_ = nullptr;
};

TEST_F(Recolour, ZeroDegreesOnlyReloadsTheLoadedPixels) {
  // Spoils one pixel so that a recolouring which did not reload would be noticed.
  ref_->m_image->SetPixel(0, 0, 0x1234);
  ref_->Recolour(0);
  EXPECT_EQ(Pixels(), kPalette);
  EXPECT_EQ(ref_->m_acquireCount, 1) << "the count stays across the reload";
}

TEST_F(Recolour, AFullTurnGivesBackEveryColourWithinOneStep) {
  ref_->Recolour(360);
  const std::vector<uint16_t> got = Pixels();
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    const Rgb a = Expand(kPalette[i]), b = Expand(got[i]);
    // One step is 8 for the 5-bit red and blue and 4 for the 6-bit green, which leaves room for
    // rounding in the matrix.
    EXPECT_LE(std::abs(a.r - b.r), 8);
    EXPECT_LE(std::abs(a.g - b.g), 4);
    EXPECT_LE(std::abs(a.b - b.b), 8);
  }
}

TEST_F(Recolour, TurnsHuesLeavesTheKeyAndNeverAccumulates) {
  ref_->Recolour(120);
  const std::vector<uint16_t> once = Pixels();
  EXPECT_EQ(once[1], kMagenta);
  EXPECT_EQ(once[7], kMagenta);
  // A third of a turn moves each primary onto the next one.
  const Rgb red = Expand(once[0]);
  // Only the strongest channel is checked, as a turn that keeps luminance does not land on a pure
  // primary.
  EXPECT_GT(red.g, red.r);
  EXPECT_GT(red.g, red.b);
  const Rgb green = Expand(once[4]);
  EXPECT_GT(green.b, green.r);
  EXPECT_GT(green.b, green.g);

  // Working on the already turned pixels would give 240 degrees here and a different picture.
  ref_->Recolour(120);
  EXPECT_EQ(Pixels(), once) << "each recolouring starts from the loaded picture";
}

TEST_F(Recolour, AnUnloadedReferenceIsLeftAlone) {
  // Gives back the only count, so the picture is unloaded although the handle keeps its reference.
  handle_.Release();
  ASSERT_FALSE(ref_->IsLoaded());
  ref_->Recolour(90);
  EXPECT_EQ(ref_->m_image, nullptr);
  EXPECT_FALSE(ref_->IsLoaded());
}

// The matrix keeps luminance and composes as rotations do.
TEST(HueRotation, KeepsLuminanceAndAddsAngles) {
  // Treats the colour as a row vector: matrix rows 0 to 2 weigh red, green and blue, and row 3 is
  // a constant offset. Nothing is clamped, because cutting off negative or large values between
  // two turns would break the comparison of angles.
  auto apply = [](const TsColourMatrix& m, const float in[3], float out[3]) {
    for (int c = 0; c < 3; ++c)
      out[c] = in[0] * m.m[0][c] + in[1] * m.m[1][c] + in[2] * m.m[2][c] + m.m[3][c];
  };
  // The weights add up to 1, so a grey's luminance is its own level.
  auto luminance = [](const float v[3]) { return 0.3086f * v[0] + 0.6094f * v[1] + 0.0820f * v[2]; };
  const float colours[][3] = {{248, 0, 0}, {0, 252, 0}, {0, 0, 248}, {40, 120, 200}, {128, 128, 128}};
  // All angles are even, so the integer halving below is exact; -46 gives -23.
  for (int angle : {0, 30, 90, 120, 200, -46}) {
    SCOPED_TRACE(angle);
    const TsColourMatrix m = TsHueRotation(angle);
    const TsColourMatrix half = TsHueRotation(angle / 2);
    for (const auto& c : colours) {
      float out[3], mid[3], twice[3];
      apply(m, c, out);
      EXPECT_NEAR(luminance(out), luminance(c), 0.05f);
      apply(half, c, mid);
      // Two half turns must match the whole one, for example 60 and 60 degrees against 120.
      apply(half, mid, twice);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(twice[k], out[k], 0.05f);
      // No turn must give back the input, hence the much tighter tolerance.
      if (angle == 0) {
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(out[k], c[k], 1e-3f);
      }
    }
  }
}

}  // namespace
