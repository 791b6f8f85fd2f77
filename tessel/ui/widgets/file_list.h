// The file list: a list filled with the files of one folder that match a
// filter, sorted by name, each row carrying a CTsFile that names its file.
//
//   CTsListProps props;              // scroll bar on
//   props.m_singleSelect = 1;
//   auto* files = new CTsFrameFileList(props);
//   files->Browse(u"\\Boards\\", false, u"*.sdk");
//   ...
//   auto* row = static_cast<CTsFrameFileListitem*>(files->GetSelected());
//   if (row != nullptr && row->File()->OpenRead()) ...
//
// Folders are program names ending in a backslash ("\\" is the root).
// Rows sort by their captions in code-unit order: case-sensitive, upper
// case before lower case, "10" before "9", a name before its extensions.
// Filling runs through g_fileFinder, whose folder and pattern it leaves set
// to the list's.
//
// UI thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "tessel/base/file.h"
#include "tessel/base/ts_string.h"
#include "tessel/ui/widgets/list.h"

// Hands a file to the row built from it; a record that still holds one
// deletes it.
class CTsFileListitemProps : public CTsListitemProps {
 public:
  CTsFileListitemProps() = default;
  ~CTsFileListitemProps() override { delete m_file; }
  CTsFileListitemProps(const CTsFileListitemProps&) = delete;
  CTsFileListitemProps& operator=(const CTsFileListitemProps&) = delete;

  CTsFile* m_file = nullptr;
};

class CTsFrameFileListitem : public CTsFrameListitem {
 public:
  // Takes the props' file over (a row built without one gets an empty one).
  explicit CTsFrameFileListitem(CTsFileListitemProps& props);
  ~CTsFrameFileListitem() override = default;

  // A file row: name and folder set. A folder row: m_folderEntry set, an
  // empty name, and the list's folder as its folder (the caption is the
  // folder's name).
  CTsFile* File() const { return m_file.get(); }

  std::unique_ptr<CTsFile> m_file;
  CTsObject m_object;
};

class CTsFrameFileList : public CTsFrameList {
 public:
  // Folder "\\", filter "*.*", no folder rows, empty.
  explicit CTsFrameFileList(const CTsListProps& props);
  ~CTsFrameFileList() override = default;

  // A folder row from a search entry.
  virtual void AddFolder(const TsFindData& entry);
  // A file row from a search entry, in the finder's folder.
  virtual void AddFile(const TsFindData& entry);
  // Drops every row (and the selection), then lists the folder: folder
  // rows first when asked for, then the matching files; sorted together.
  // A folder that is missing or holds no match gives an empty list.
  virtual void Fill();
  virtual void SetFolder(const char16_t* folder);
  virtual void Browse(const char16_t* folder, bool showFolders, const char16_t* filter);
  // The item array's comparator: sets the verdict when the held row (the
  // second operand) sorts before the earlier one.
  virtual int CompareNames(const CTsEventArgs& args);

  CTsFrameFileListitem* FileItem(int i) const { return static_cast<CTsFrameFileListitem*>(Item(i)); }

  CTsEventHandler* m_compareHandler = nullptr;
  CTsString m_folder;
  CTsString m_filter;
  uint8_t m_showFolders = 0;
};
