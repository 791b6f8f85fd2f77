// File list: the rows of a scratch folder in code-unit order with the files
// they name, the filter, folder rows, refilling, and a tap that selects.
#include "tessel/ui/widgets/file_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/device.h"
#include "tessel/base/delegate.h"
#include "tests/tessel/ui/input.h"
#include "tests/tessel/ui/scratch.h"
#include "tests/tessel/ui/skin_fixture.h"

namespace {

class FileLists : public uitest::SkinnedScreen {
 protected:
  void SetUp() override {
    SkinnedScreen::SetUp();
    uitest::ResetInput();
    folder_ = uitest::ScratchFolder();
    // Names with a leading backslash live below the device root.
    savedDevice_ = platform::Device();
    // Only deviceRoot changes in this copy, so "\Boards\" in the tests reaches folder_/Boards on
    // the host while the other settings stay as they were.
    platform::DeviceSettings device = savedDevice_;
    device.deviceRoot = folder_;
    platform::SetDeviceForTesting(device);
    std::filesystem::create_directories(folder_ + "/Boards");
    CTsListProps props;
    props.m_singleSelect = 1;
    list_ = std::make_unique<CTsFrameFileList>(props);
    list_->SetBounds(0, 0, 200, 300);
  }
  void TearDown() override {
    // The list goes first, while the scratch root is still in force; the saved settings then
    // return so that later tests do not inherit the folder.
    list_.reset();
    platform::SetDeviceForTesting(savedDevice_);
    uitest::ResetInput();
    SkinnedScreen::TearDown();
  }

  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before a following Browse looks for it.
  void Touch(const std::string& name) { std::ofstream(folder_ + "/Boards/" + name) << "x"; }
  void Folder(const std::string& name) { std::filesystem::create_directories(folder_ + "/Boards/" + name); }
  std::vector<std::string> Captions() const {
    std::vector<std::string> out;
    for (int i = 0; i < list_->ItemCount(); ++i)
      out.push_back(TsUtf16ToUtf8(list_->Item(i)->m_caption.Buffer()));
    return out;
  }

  platform::DeviceSettings savedDevice_;
  std::string folder_;
  std::unique_ptr<CTsFrameFileList> list_;
};

TEST_F(FileLists, StartsAtTheRootWithEveryFile) {
  EXPECT_TRUE(list_->m_folder.Equals(u"\\"));
  EXPECT_TRUE(list_->m_filter.Equals(u"*.*"));
  EXPECT_EQ(list_->m_showFolders, 0);
  EXPECT_EQ(list_->ItemCount(), 0);
}

TEST_F(FileLists, MatchingFilesSortByCodeUnit) {
  for (const char* name : {"b.sdk", "A.sdk", "a.sdk", "game1.sdk", "game.sdk", "9.sdk", "10.sdk",
                           "\xC3\xA9.sdk", "z.sdk", "notes.txt", "B.SGL"})
    Touch(name);
  Folder("sub.sdk");  // a folder never lists as a file
  list_->Browse(u"\\Boards\\", false, u"*.sdk");
  EXPECT_EQ(Captions(), (std::vector<std::string>{"10.sdk", "9.sdk", "A.sdk", "a.sdk", "b.sdk", "game.sdk",
                                                  "game1.sdk", "z.sdk", "\xC3\xA9.sdk"}));
  for (int i = 0; i < list_->ItemCount(); ++i) {
    const CTsFile* file = list_->FileItem(i)->File();
    EXPECT_FALSE(file->m_folderEntry);
    EXPECT_TRUE(file->m_name.Equals(list_->Item(i)->m_caption.Buffer()));
    EXPECT_TRUE(file->m_folder.Equals(u"\\Boards\\"));
    EXPECT_TRUE(file->Exists());
  }
  EXPECT_TRUE(g_fileFinder.m_directory.Equals(u"\\Boards\\"));
  EXPECT_TRUE(g_fileFinder.m_pattern.Equals(u"*.sdk"));
}

TEST_F(FileLists, TheComparatorPutsRowsInCodeUnitOrder) {
  // Rows added in an order no search returns, then sorted as Fill sorts.
  for (const char16_t* name :
       {u"b.sdk", u"game1", u"a.sdk", u"\u00E9", u"A.sdk", u"game", u"10", u"9", u"Z"}) {
    // A row is built from the find record alone, so these names need no files on disk.
    TsFindData entry;
    entry.name = name;
    list_->AddFile(entry);
  }
  PtrArraySortShell(&list_->m_items);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"10", "9", "A.sdk", "Z", "a.sdk", "b.sdk", "game", "game1",
                                                  "\xC3\xA9"}));
}

// Game comes first because G, 0x47, is below g, 0x67. The other three agree as far as the shorter
// name goes, so length decides.
TEST_F(FileLists, ANameGoesBeforeTheNamesItBegins) {
  for (const char* name : {"game1", "game", "gam", "Game"}) Touch(name);
  list_->Browse(u"\\Boards\\", false, u"*");
  EXPECT_EQ(Captions(), (std::vector<std::string>{"Game", "gam", "game", "game1"}));
}

// The filter applies to files only: zeta and Alpha are listed without matching *.sdk. A folder row
// has its name in the caption, while its file record holds an empty name and the folder being
// listed.
TEST_F(FileLists, FolderRowsCarryTheListsFolderAndSortWithTheFiles) {
  Touch("m.sdk");
  Folder("zeta");
  Folder("Alpha");
  list_->Browse(u"\\Boards\\", true, u"*.sdk");
  ASSERT_EQ(Captions(), (std::vector<std::string>{"Alpha", "m.sdk", "zeta"}));
  for (int i : {0, 2}) {
    const CTsFile* file = list_->FileItem(i)->File();
    EXPECT_TRUE(file->m_folderEntry);
    EXPECT_TRUE(file->m_name.IsEmpty());
    EXPECT_TRUE(file->m_folder.Equals(u"\\Boards\\"));
  }
  EXPECT_FALSE(list_->FileItem(1)->File()->m_folderEntry);

  list_->Browse(u"\\Boards\\", false, u"*.sdk");
  EXPECT_EQ(Captions(), (std::vector<std::string>{"m.sdk"}));
}

TEST_F(FileLists, RefillingDropsTheRowsAndTheirSelection) {
  Touch("a.sdk");
  Touch("b.sdk");
  list_->Browse(u"\\Boards\\", false, u"*.sdk");
  // Row 1 is b.sdk. The refill below replaces the rows, so a selection left in place would point
  // at a row that is gone; it has to become null even though b.sdk is listed again.
  list_->SelectIndex(1);
  Touch("c.sdk");
  // Setting the same folder still searches again and keeps the *.sdk filter, which is how c.sdk
  // appears.
  list_->SetFolder(u"\\Boards\\");
  EXPECT_EQ(Captions(), (std::vector<std::string>{"a.sdk", "b.sdk", "c.sdk"}));
  EXPECT_EQ(list_->GetSelected(), nullptr);

  // A folder that does not exist empties the list instead of leaving the earlier rows.
  list_->SetFolder(u"\\Missing\\");
  EXPECT_EQ(list_->ItemCount(), 0);
  list_->Browse(u"\\Boards\\", false, u"*.sgl");
  EXPECT_EQ(list_->ItemCount(), 0);
}

TEST_F(FileLists, ATapSelectsTheFileUnderIt) {
  for (const char* name : {"c.sdk", "a.sdk", "b.sdk"}) Touch(name);
  list_->Browse(u"\\Boards\\", false, u"*.sdk");
  CTsFrameListitem* picked = nullptr;
  struct Catch : CTsEventOwner {
    CTsFrameListitem** out;
    int On(const CTsEventArgs& args) {
      *out = reinterpret_cast<CTsFrameListitem*>(args.m_data);
      return 0;
    }
  } on;
  on.out = &picked;
  list_->SelectedSignal()->Connect(
      CreateEventHandler(&on, u"", u"", CTsMethodDelegate::Bind<&Catch::On>(&on).Clone()));
  // With rows 16 high, y = 24 is the middle of the second row, which is b.sdk after sorting.
  uitest::Tap(*list_, 50, 16 + 8);
  ASSERT_NE(picked, nullptr);
  EXPECT_EQ(picked, list_->GetSelected());
  EXPECT_TRUE(static_cast<CTsFrameFileListitem*>(picked)->File()->m_name.Equals(u"b.sdk"));
}

TEST_F(FileLists, AFileRowOwnsTheFileOfItsProps) {
  auto props = std::make_unique<CTsFileListitemProps>();
  auto* file = new CTsFile();
  props->m_file = file;
  CTsFrameFileListitem row(*props);
  // Building the row moves the file out of the props and leaves null there, so the two never both
  // delete it.
  EXPECT_EQ(props->m_file, nullptr);
  EXPECT_EQ(row.File(), file);
  // A record that still holds its file deletes it (the sanitizer build sees
  // a leak otherwise).
  props->m_file = new CTsFile();
  props.reset();
}

}  // namespace
