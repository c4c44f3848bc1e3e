// The file locator: the one dialog in which the user names a file or a folder. LOCATE is
// called with a file kind, which decides the caption, the folder and name offered, the
// pattern and where a confirmed choice is stored, and a mode ("PATH" a folder, "FILE" a
// file in the offered folder, "FULL" a file anywhere).
#pragma once

#include "platform/forms/filelists.h"
#include "platform/forms/forms.h"

#include <functional>
#include <string>

namespace kv {

namespace forms {

class frmQRKWFile : public Form {
  public:
    frmQRKWFile();
    // Shows the dialog modally and unloads it. OK: RetCode -1, ReplyKey 0, the full name in
    // [FILENAME] and the kind's stores; Cancel or the close box: RetCode 0, ReplyKey 27.
    void LOCATE(const std::string& xType, const std::string& OPT);

    Label Label1{*this, "Label1"};
    TextBox txtTypeFile{*this, "txtTypeFile"};
    ControlArray<CommandButton> cmdButton{*this, "cmdButton", 2};
    DriveListBox drvDRIVE{*this, "drvDRIVE"};
    DirListBox dirPATH{*this, "dirPATH"};
    TextBox txtFileName{*this, "txtFileName"};
    FileListBox filFILE{*this, "filFILE"};

  private:
    void Form_Load();
    void Form_Unload(int& Cancel);
    void cmdButton_Click(int Index);
    void drvDRIVE_Change();
    void dirPATH_Change();
    void filFILE_Click();
    void filFILE_DblClick();
    void txtFileName_Change();
    void txtFileName_GotFocus();
    void txtFileName_KeyPress(int& KeyAscii);
    void txtFileName_DblClick();
    void presetFolder(const std::string& folder);
    void okay();
    // A choice that cannot be stored as it stands: the message, and the dialog stays open.
    void refuse(const std::string& code);

    std::string LocateKind, LocateMode, LocateExt;
    int LocateWorkKind = 0;
    std::string SavedDrive;
    bool ownExtension_ = false; // the user's "." takes the place of the appended extension
};

} // namespace forms

extern FormRef<forms::frmQRKWFile> frmQRKWFile;

// The locator as every caller names it: frmQRKWFile->LOCATE.
void LOCATE(const std::string& xType, const std::string& OPT);

// The report output's file name for the REPORT kind; the report engine installs it when the
// program is wired.
extern std::function<std::string&()> ReportFileName;

} // namespace kv
