// The drive, folder and file lists of the classic forms runtime, over the drives and folders
// of the file layer. The drive list is a drop-down list whose Change fires when another
// drive is chosen; the folder list shows the folders from the root down to its Path and the
// folders inside it, opens a folder on a double click and fires Change when its Path moves;
// the file list shows the files of its Path matching its Pattern and fires PathChange and
// PatternChange. Each fills itself from the current drive and folder when it is created.
#pragma once

#include "platform/forms/listcontrols.h"

#include <functional>
#include <string>
#include <vector>

namespace kv {

class DriveListBox : public ComboBox {
  public:
    explicit DriveListBox(Form& f, std::string name, int index = -1);
    // The chosen drive as the list names it: a lower-case letter and a colon ("c:"), with
    // the drive's label in brackets after a blank.
    std::string Drive() const { return List(ListIndex()); }
    // Chooses the drive of the text's first letter; error 68 when there is no such drive.
    void setDrive(const std::string& v);
    void setListIndex(int i) override;
    // Lists the drives again.
    void reload();
};

class DirListBox : public ListBox {
  public:
    explicit DirListBox(Form& f, std::string name, int index = -1);
    // Full classic path without a trailing backslash ("C:\Kinvault"; the root is "C:\").
    const std::string& Path() const { return path_; }
    // Moves to a folder (a drive alone, "c:", is that drive's current folder); Change fires
    // when the path differs. Error 76 when the folder does not exist.
    void setPath(const std::string& v);
    // The full path of entry i.
    std::string entryPath(int i) const;
    void reload();
    void defaultDblClick() override;

  private:
    std::string path_;
    std::vector<std::string> paths_;
};

class FileListBox : public ListBox {
  public:
    explicit FileListBox(Form& f, std::string name, int index = -1);
    const std::string& Path() const { return path_; }
    // Error 76 when the folder does not exist; PathChange fires when it differs.
    void setPath(const std::string& v);
    // "*.TXT"; several patterns are separated by ";"; "*.*" matches every file. A pattern
    // names files of the folder: one with a folder separator or a colon is error 52.
    const std::string& Pattern() const { return pattern_; }
    void setPattern(const std::string& v);
    // The selected file's name; empty when none is selected.
    std::string FileName() const { return List(ListIndex()); }
    void reload();

    std::function<void()> onPathChange, onPatternChange;

  private:
    std::string path_, pattern_ = "*.*";
};

} // namespace kv
