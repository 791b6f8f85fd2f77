/*
 * Fills a list with the entries of one folder, each row owning a CTsFile. Browse stores the filter
 * and the folder flag and goes on to SetFolder, which stores the folder and calls Fill. Fill takes
 * folder rows from a directory walk and file rows from g_fileFinder, then sorts and lays out. The
 * sort calls back into CompareNames, with its operands and verdict passed through fields of
 * m_items.
 */
#include "tessel/ui/widgets/file_list.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tessel/base/delegate.h"
#include "tessel/base/ptr_array.h"

namespace {

// True when b goes before a: the first differing code unit decides, and a
// caption that is a prefix of the other goes first.
bool SortsBefore(const CTsString& b, const CTsString& a) {
  // A caption without a buffer compares as an empty one.
  const char16_t* x = a.Buffer() != nullptr ? a.Buffer() : u"";
  const char16_t* y = b.Buffer() != nullptr ? b.Buffer() : u"";
  for (; *x != 0 && *y != 0; ++x, ++y) {
    if (*y != *x) return static_cast<uint16_t>(*y) < static_cast<uint16_t>(*x);
  }
  // Reached when at least one caption has run out: "ab" goes before "abc", while equal captions
  // give false in both directions.
  return *y == 0 && *x != 0;
}

// The sub-folders of a folder, by name. The finder's own search skips the
// folders that come before its first file, so folder rows list the folder
// directly, resolved the way every file name is.
std::vector<TsFindData> FolderEntries(const CTsString& folder) {
  std::vector<TsFindData> out;
  std::string host;
  if (!TsResolvePath(folder.Buffer() != nullptr ? folder.Buffer() : u"", &host)) return out;
  std::error_code error;
  std::filesystem::directory_iterator it(host, error);
  if (error) return out;
  // Stepping with an error code reports a failure instead of throwing, and the folders gathered so
  // far are still returned.
  for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (error) break;
    std::error_code statError;
    // An entry whose type cannot be read counts as no folder and is skipped.
    if (!it->is_directory(statError)) continue;
    const std::string hostName = it->path().filename().string();
    TsFindData data;
    data.name = TsUtf8ToUtf16(hostName);
    // A host name that is not UTF-8 has no program name to open it by.
    if (TsUtf16ToUtf8(data.name) != hostName) continue;
    data.attributes = kTsFileAttributeDirectory;
    out.push_back(std::move(data));
  }
  std::sort(out.begin(), out.end(), [](const TsFindData& a, const TsFindData& b) { return a.name < b.name; });
  return out;
}

}  // namespace

CTsFrameFileListitem::CTsFrameFileListitem(CTsFileListitemProps& props)
    : CTsFrameListitem(props), m_file(props.m_file != nullptr ? props.m_file : new CTsFile()) {
  // Without this the props' destructor and the row's unique_ptr would both delete the same file.
  props.m_file = nullptr;
}

CTsFrameFileList::CTsFrameFileList(const CTsListProps& props)
    : CTsFrameList(props), m_folder(u"\\"), m_filter(u"*.*") {
  m_compareHandler = CreateEventHandler(
      this, u"", u"", CTsMethodDelegate::Bind<&CTsFrameFileList::CompareNames>(this).Clone());
  m_items.m_comparator = m_compareHandler->m_delegate;
}

int CTsFrameFileList::CompareNames(const CTsEventArgs&) {
  const auto* a = static_cast<const CTsFrameListitem*>(m_items.m_sortFirst);
  const auto* b = static_cast<const CTsFrameListitem*>(m_items.m_sortSecond);
  // The verdict is written only when both rows are present; otherwise it keeps the value it had.
  if (a != nullptr && b != nullptr) m_items.m_sortVerdict = SortsBefore(b->m_caption, a->m_caption);
  return 0;
}

void CTsFrameFileList::AddFile(const TsFindData& entry) {
  auto props = std::make_unique<CTsFileListitemProps>();
  props->m_text.AssignText(entry.name.c_str());
  props->m_file = new CTsFile();
  props->m_file->SetNameExt(entry.name.c_str(), g_fileFinder.m_directory.Buffer());
  auto* row = new CTsFrameFileListitem(*props);
  props.reset();
  AddItem(row);
}

void CTsFrameFileList::AddFolder(const TsFindData& entry) {
  auto props = std::make_unique<CTsFileListitemProps>();
  props->m_text.AssignText(entry.name.c_str());
  props->m_file = new CTsFile();
  props->m_file->SetNameExt(u"", m_folder.Buffer());
  props->m_file->m_folderEntry = true;
  auto* row = new CTsFrameFileListitem(*props);
  props.reset();
  AddItem(row);
}

void CTsFrameFileList::Fill() {
  Clear();
  // AddFile gives each row its folder from this field, so it must be set before the file rows are
  // made.
  g_fileFinder.m_directory.AssignString(m_folder);
  if (m_showFolders) {
    // The filter is not applied here: with "*.sdk" the sub-folders are still listed.
    for (const TsFindData& entry : FolderEntries(m_folder)) AddFolder(entry);
  }
  g_fileFinder.m_pattern.AssignString(m_filter);
  CTsFileSearch search;
  TsFindData entry;
  if (g_fileFinder.FindFirstFile(&search, &entry)) {
    do {
      // Folders the search returns are dropped, since their rows come from FolderEntries; keeping
      // them would list a folder twice or show it when folders are off.
      if ((entry.attributes & kTsFileAttributeDirectory) == 0) AddFile(entry);
    } while (search.FindNext(&entry));
  }
  search.Close();
  // Sorted before the layout, so that Relayout runs on the final order.
  PtrArraySortShell(&m_items);
  Relayout();
}

void CTsFrameFileList::SetFolder(const char16_t* folder) {
  m_folder.AssignText(folder);
  Fill();
}

void CTsFrameFileList::Browse(const char16_t* folder, bool showFolders, const char16_t* filter) {
  // The filter and the flag must be stored first, because SetFolder fills the list at once. A
  // later SetFolder on its own keeps both.
  m_filter.AssignText(filter);
  m_showFolders = showFolders ? 1 : 0;
  SetFolder(folder);
}
