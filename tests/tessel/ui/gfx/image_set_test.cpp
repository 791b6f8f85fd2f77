// The image set: each definition kind loads its picture of the build's
// packages as the skin expects, redefining a slot frees the old picture,
// and help pages follow a package's entry count.
#include "tessel/ui/gfx/image_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/files.h"
#include "tessel/ui/gfx/alpha_image.h"
#include "tessel/ui/res/package.h"
#include "tests/tessel/ui/image_fixture.h"
#include "tests/tessel/ui/scratch.h"
#include "tools/vfs-pack/vfs_writer.h"

namespace {

class ImageSet : public uitest::BuiltPackagesScreen {};

// One row of the table: define fills the slot and returns the set's result, and the remaining
// fields say what the loaded picture must then look like.
struct KindCase {
  const char* what;
  std::function<int32_t(CTsImageSet&, CTsImageSlot*, CTsPackage& skin, CTsPackage& fonts)> define;
  bool alpha;
  int glyphs;  // 0: not a font
  bool keyed;
};

TEST_F(ImageSet, EachKindTheSkinUsesLoadsItsPictureOnlyWhenDrawn) {
  const std::vector<KindCase> cases = {
      {"blank keyed",
       [](CTsImageSet& s, CTsImageSlot* slot, CTsPackage&, CTsPackage&) {
         return s.DefineBlankImageKeyed(slot, 12, 7, 0xFF00FF);
       },
       false, 0, true},
      {"package keyed",
       [](CTsImageSet& s, CTsImageSlot* slot, CTsPackage& skin, CTsPackage&) {
         return s.DefinePackageImageKeyed(slot, &skin, u"Skin_TILES.bmp", 0xFF00FF);
       },
       false, 0, true},
      {"package alpha",
       [](CTsImageSet& s, CTsImageSlot* slot, CTsPackage& skin, CTsPackage&) {
         return s.DefinePackageAlphaImage(slot, &skin, u"Skin_SUDOKU.bmp", u"Skin_SUDOKU_A.bmp");
       },
       true, 0, false},
      {"package font keyed",
       [](CTsImageSet& s, CTsImageSlot* slot, CTsPackage&, CTsPackage& fonts) {
         return s.DefinePackageFontKeyed(slot, &fonts, u"Skin_FONT_SIPSPECIAL.bmp", 0xFF00FF, u"ABCD");
       },
       false, 4, true},
      {"package glyph font",
       [](CTsImageSet& s, CTsImageSlot* slot, CTsPackage&, CTsPackage& fonts) {
         // One space, ten digits and 26 letters give the 37 glyphs expected below.
         return s.DefinePackageGlyphFont(slot, &fonts, u"Skin_FONT_FAC_20_XCELSION_BOLD.bmp",
                                         u" 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
       },
       true, 37, false},
  };
  CTsPackage skin(u"pkgs.vfs");
  CTsPackage fonts(u"fonts.vfs");
  // Stops here when a package has no entries, so that missing build output shows up as one clear
  // failure and not as a failure in the rows.
  ASSERT_GT(skin.EntryCount(), 0);
  ASSERT_GT(fonts.EntryCount(), 0);
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.what);
    CTsImageSet set;
    // The highest valid index, so the rows also cover the end of the slot range.
    CTsImageSlot* slot = set.Slot(CTsImageSet::kSlotCount - 1);
    // The counter is global and keeps growing from row to row, so only the difference counts.
    // Reading it before define lets the check below prove that defining a slot loads nothing.
    const int32_t loads = g_imageStats.loads;
    ASSERT_EQ(c.define(set, slot, skin, fonts), 1);
    ASSERT_EQ(slot->GetHandle()->GetRef(), slot->GetRef());
    EXPECT_FALSE(slot->GetHandle()->IsAcquired()) << "the slot's own handle holds nothing";
    EXPECT_EQ(g_imageStats.loads, loads);

    // The picture is fetched through a second handle bound to the slot; GetImage is the call that
    // makes it load.
    CTsImageHandle h;
    h.BindSlot(slot, false);
    CTsImage* image = h.GetImage();
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->m_surface, nullptr);
    EXPECT_GT(image->GetWidth(), 0);
    auto* alpha = dynamic_cast<CTsAlphaImage*>(image);
    EXPECT_EQ(alpha != nullptr, c.alpha);
    if (alpha != nullptr) {
      EXPECT_NE(alpha->m_alphaSurface, nullptr);
    }
    // The colour 0xFF00FF becomes 0xF81F in 16-bit 5-6-5 form: red 31, green 0, blue 31. Comparing
    // with c.keyed also requires that the unkeyed kinds do not carry this key.
    EXPECT_EQ(image->m_surface->colorKey == 0xF81F, c.keyed);
    if (c.glyphs > 0) {
      ASSERT_NE(image->GetCharacterSet(), nullptr);
      EXPECT_EQ(image->GetCharacterSet()->Length(), c.glyphs);
      const TsRect* r = image->GetGlyphRects();
      ASSERT_NE(r, nullptr);
      // Gaps between glyphs are allowed, overlaps are not. This also catches a picture with fewer
      // glyph runs than characters: the last rectangle is then repeated, and its left edge lies
      // before its own right edge.
      for (int k = 1; k < c.glyphs; ++k) EXPECT_GE(r[k].left, r[k - 1].right) << "glyph " << k;
    }
  }
}

TEST_F(ImageSet, DefiningASlotAgainFreesTheFirstPicture) {
  CTsPackage skin(u"pkgs.vfs");
  CTsImageSet set;
  CTsImageSlot* slot = set.Slot(3);
  set.DefinePackageImage(slot, &skin, u"Skin_TILES.bmp");
  // Loads through the slot's own handle, so the picture is in use when the slot is defined again.
  ASSERT_NE(slot->GetHandle()->GetImage(), nullptr);
  const int32_t unloads = g_imageStats.unloads;
  set.DefineBlankImage(slot, 5, 6);
  EXPECT_EQ(g_imageStats.unloads, unloads + 1);
  // The slot now has the new definition's reference, which stays unloaded until the GetImage
  // below.
  EXPECT_FALSE(slot->GetRef()->IsLoaded());
  CTsImage* blank = slot->GetHandle()->GetImage();
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(blank->GetWidth(), 5);
  EXPECT_EQ(blank->GetHeight(), 6);
  EXPECT_EQ(set.DefineBlankImage(nullptr, 5, 6), 0);
}

// A package of the given help pages, each a copy of one real picture.
std::string WriteHelpPackage(const std::string& folder, const std::string& file,
                             const std::vector<std::string>& names) {
  // Read from the current program folder, so a test must call this before it points that folder at
  // its scratch folder.
  CTsPackage skin(u"tessel.vfs");
  std::vector<uint8_t> picture;
  // EXPECT and not ASSERT, because gtest's ASSERT macros need a function that returns void.
  EXPECT_TRUE(skin.UnpackEntry(u"Skin_CHECKBOX.bmp", &picture));
  std::vector<vfspack::PackageEntry> entries;
  for (const std::string& name : names) {
    vfspack::PackageEntry e;
    e.name = name;
    e.data = picture;
    entries.push_back(e);
  }
  std::vector<uint8_t> bytes;
  vfspack::PackStats stats;
  std::string error;
  EXPECT_TRUE(vfspack::BuildPackage(entries, &bytes, &stats, &error)) << error;
  // The temporary stream closes at the end of this statement, so the file is complete before its
  // path is returned.
  std::ofstream(folder + "/" + file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return folder + "/" + file;
}

// Reads the entry name from the page's definition without loading the picture. The index must be
// below HelpPageCount, since HelpPage gives null beyond it. A null name buffer yields an empty
// string, as a u16string cannot be built from null.
std::u16string PageName(CTsImageSet& set, int i) {
  auto* ref = dynamic_cast<CTsSourceImageRef*>(set.HelpPage(i)->GetRef());
  if (ref == nullptr || ref->Source().name.Buffer() == nullptr) return {};
  return ref->Source().name.Buffer();
}

TEST_F(ImageSet, HelpPagesFollowThePackagesEntryCount) {
  const std::string folder = uitest::ScratchFolder();
  WriteHelpPackage(folder, "three.vfs", {"help001.jpg", "help002.jpg", "help003.jpg"});
  WriteHelpPackage(folder, "one.vfs", {"page.jpg"});
  // Only now, with both packages written, may the folder change; the fixture's TearDown puts the
  // old one back.
  platform::SetProgramFolderForTesting(folder);
  CTsPackage three(u"three.vfs");
  CTsPackage one(u"one.vfs");
  CTsPackage none(u"missing.vfs");
  ASSERT_EQ(three.EntryCount(), 3);

  CTsImageSet set;
  set.LoadHelpPages(&three, 0);
  ASSERT_EQ(set.HelpPageCount(), 3);
  EXPECT_EQ(PageName(set, 0), u"help001.jpg");
  EXPECT_EQ(PageName(set, 1), u"help002.jpg");
  EXPECT_EQ(PageName(set, 2), u"help003.jpg");
  EXPECT_EQ(set.HelpPage(3), nullptr);
  CTsImageHandle page;
  page.BindSlot(set.HelpPage(2), false);
  ASSERT_NE(page.GetImage(), nullptr);
  EXPECT_GT(page.GetImage()->GetWidth(), 0) << "a page loads from its entry";
  // Lets go of the page before the next LoadHelpPages replaces the set's pages.
  page.Clear();

  // Names come from the count alone: this package's one page finds nothing.
  set.LoadHelpPages(&one, 0);
  ASSERT_EQ(set.HelpPageCount(), 1);
  EXPECT_EQ(PageName(set, 0), u"help001.jpg");
  page.BindSlot(set.HelpPage(0), false);
  // A page whose entry is not found still gives an image object, but one without a surface.
  ASSERT_NE(page.GetImage(), nullptr);
  EXPECT_EQ(page.GetImage()->m_surface, nullptr);
  page.Clear();

  set.LoadHelpPages(&none, 0);
  EXPECT_EQ(set.HelpPageCount(), 0);
  EXPECT_EQ(set.HelpPage(0), nullptr);
  // Loads three pages again, because the count is already 0 and freeing would otherwise prove
  // nothing.
  set.LoadHelpPages(&three, 0);
  set.FreeHelpPages(0);
  EXPECT_EQ(set.HelpPageCount(), 0);
}

TEST_F(ImageSet, TheRealPackagesGiveOnePagePerEntry) {
  CTsPackage fonts(u"fonts.vfs");
  CTsImageSet set;
  // Any package will do here, since only the entry count matters and no page is loaded.
  set.LoadHelpPages(&fonts, 0);
  EXPECT_EQ(set.HelpPageCount(), fonts.EntryCount());
}

}  // namespace
