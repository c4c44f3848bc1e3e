// The drive, folder and file lists. Paths are held in their classic form with the folder
// names as they are on disk, so that a path typed in another case names the same folder and
// shows as the disk has it.
#include "platform/forms/filelists.h"

#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"

#include <algorithm>

namespace kv {

namespace {

// A drive alone ("c:", or the drive list's "c: [home]") is that drive's current folder;
// anything else is made a full path, with the folder names in their case on disk.
std::string folderPath(const std::string& v) {
    std::string p = rtrim(v);
    if (p.size() >= 2 && p[1] == ':' && (p.size() == 2 || p[2] == ' ')) p = curDir(p[0]);
    std::string full = fullPath(p);
    if (!folderExists(full)) throw RunError(ErrPathNotFound, "no folder " + full);
    try {
        std::string onDisk = classicPath(nativePath(full));
        // A folder of one drive that the disk names from another (Z: inside the home
        // folder) keeps the drive it was asked on.
        if (!onDisk.empty() && onDisk[0] == full[0]) return onDisk;
    } catch (const RunError&) {
    }
    return full;
}

std::string joinPath(const std::string& folder, const std::string& name) {
    return !folder.empty() && folder.back() == '\\' ? folder + name : folder + "\\" + name;
}

std::string driveLabel(char d) {
    switch (d) {
    case 'C':
        return " [home]";
    case 'Z':
        return " [root]";
    default:
        return "";
    }
}

} // namespace

// ---- drive list ----

DriveListBox::DriveListBox(Form& f, std::string name, int index)
    : ComboBox(f, std::move(name), index) {
    setStyle(vbComboDropDownList);
    reload();
}

void DriveListBox::reload() {
    Clear();
    std::string letters;
    char current = 0;
    try {
        letters = driveLetters();
        current = curDrive();
    } catch (const RunError&) {
        return;
    }
    for (char d : letters) {
        AddItem(lcase(std::string(1, d)) + ":" + driveLabel(d));
        if (d == current) ComboBox::setListIndex(NewIndex());
    }
}

void DriveListBox::setDrive(const std::string& v) {
    std::string want = lcase(left(ltrim(v), 1)) + ":";
    for (int i = 0; i < ListCount(); ++i)
        if (left(List(i), 2) == want) {
            setListIndex(i);
            return;
        }
    throw RunError(ErrDeviceUnavailable, "no drive " + v);
}

void DriveListBox::setListIndex(int i) {
    if (i == ListIndex()) return;
    ComboBox::setListIndex(i);
    raise(onChange);
}

// ---- folder list ----

DirListBox::DirListBox(Form& f, std::string name, int index) : ListBox(f, std::move(name), index) {
    try {
        path_ = folderPath(curDir());
    } catch (const RunError&) {
        path_.clear();
    }
    reload();
}

void DirListBox::setPath(const std::string& v) {
    std::string p = folderPath(v);
    if (p == path_) return;
    path_ = p;
    reload();
    raise(onChange);
}

std::string DirListBox::entryPath(int i) const {
    if (i < 0 || i >= static_cast<int>(paths_.size())) return "";
    return paths_[static_cast<size_t>(i)];
}

void DirListBox::reload() {
    Clear();
    paths_.clear();
    if (path_.size() < 3) return;
    // The root, each folder down to the path, then the folders inside it, indented by depth.
    std::string at = path_.substr(0, 3);
    AddItem(at);
    paths_.push_back(at);
    int depth = 0;
    std::string rest = path_.substr(3);
    size_t start = 0;
    while (start < rest.size()) {
        size_t end = rest.find('\\', start);
        if (end == std::string::npos) end = rest.size();
        std::string part = rest.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        ++depth;
        at = joinPath(at, part);
        AddItem(std::string(static_cast<size_t>(2 * depth), ' ') + part);
        paths_.push_back(at);
    }
    listIndex_ = ListCount() - 1;
    changed(Prop::ListIndex);
    std::vector<std::string> subs;
    try {
        subs = listFolders(path_);
    } catch (const RunError&) {
        // An unreadable folder shows no folders inside it.
    }
    for (const std::string& s : subs) {
        AddItem(std::string(static_cast<size_t>(2 * (depth + 1)), ' ') + s);
        paths_.push_back(joinPath(path_, s));
    }
}

void DirListBox::defaultDblClick() {
    if (ListIndex() < 0) return;
    try {
        setPath(entryPath(ListIndex()));
    } catch (const RunError&) {
        // The folder went away since it was listed: show what is there now.
        reload();
    }
}

// ---- file list ----

FileListBox::FileListBox(Form& f, std::string name, int index)
    : ListBox(f, std::move(name), index) {
    try {
        path_ = folderPath(curDir());
    } catch (const RunError&) {
        path_.clear();
    }
    reload();
}

void FileListBox::setPath(const std::string& v) {
    std::string p = folderPath(v);
    if (p == path_) return;
    path_ = p;
    reload();
    raise(onPathChange);
}

void FileListBox::setPattern(const std::string& v) {
    if (v.find_first_of("\\/:") != std::string::npos)
        throw RunError(ErrBadFileNameOrNumber, "bad file pattern " + v);
    if (v == pattern_) return;
    pattern_ = v;
    reload();
    raise(onPatternChange);
}

void FileListBox::reload() {
    Clear();
    if (path_.empty()) return;
    std::vector<std::string> names;
    std::string rest = pattern_;
    for (;;) {
        size_t semi = rest.find(';');
        std::string pat = trim(rest.substr(0, semi));
        if (pat == "*.*" || pat.empty()) pat = "*";
        try {
            for (std::string& n : listFiles(path_, pat))
                if (std::find(names.begin(), names.end(), n) == names.end())
                    names.push_back(std::move(n));
        } catch (const RunError&) {
            // An unreadable folder lists no files.
        }
        if (semi == std::string::npos) break;
        rest = rest.substr(semi + 1);
    }
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return ucase(a) < ucase(b); });
    for (const std::string& n : names)
        AddItem(n);
}

} // namespace kv
