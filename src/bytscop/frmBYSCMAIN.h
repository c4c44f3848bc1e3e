// The file display program's one form: the main commands, then either the file locator or
// the page view, then, while a message is shown, the message frame, stacked from the top.
// A file is located by drive, folder, type, pattern or a typed path and shown 256 bytes a
// page as decimal and hexadecimal offsets, hexadecimal bytes and characters. The file is
// only read. The window's place is kept in the settings store between runs.
#pragma once

#include "platform/forms/filelists.h"
#include "platform/forms/forms.h"

#include <string>

namespace kv {

namespace forms {

class frmBYSCMAIN : public Form {
  public:
    frmBYSCMAIN();

    // Two upper-case hexadecimal digits of a byte value.
    std::string Asc2Hex(int xnum) const;
    // Hexadecimal digits without leading zeros; empty for 0.
    std::string Num2Hex(long long xnum) const;
    // Value of up to six hexadecimal digits; a bad digit shows "Bad Hex OFFSET" and gives the
    // value of the digits before it.
    long long Hex2Num(const std::string& xHex);
    // Every blank becomes "0".
    std::string ZeroFILL(const std::string& xType) const;
    void GetRegisterData();
    void PutRegisterData();
    void SetTypeFile();

    // The offset of the page shown and the length the pages run to (tests read them).
    long long viewOffset() const { return ViewOffset; }
    long long viewLength() const { return ViewLength; }

    Frame frameMAINCMDS{*this, "frameMAINCMDS"};
    CommandButton cmdLOCATE{*this, "cmdLOCATE"};
    CommandButton cmdOPEN{*this, "cmdOPEN"};
    CommandButton cmdEND{*this, "cmdEND"};
    TextBox fldFilePATH{*this, "fldFilePATH"};
    TextBox txtFileName{*this, "txtFileName"};
    Label Label1{*this, "Label1"};
    Label txtFileLEN{*this, "txtFileLEN"};
    Label Label2{*this, "Label2"};
    Label Label3{*this, "Label3"};

    Frame frameLOCATE{*this, "frameLOCATE"};
    ComboBox lbTypeFILE{*this, "lbTypeFILE"};
    DriveListBox drvDRIVE{*this, "drvDRIVE"};
    DirListBox dirPATH{*this, "dirPATH"};
    FileListBox flbFILE{*this, "flbFILE"};
    TextBox txtPattern{*this, "txtPattern"};
    Label Label4{*this, "Label4"};
    Label Label5{*this, "Label5"};
    Line Line1{*this, "Line1"};
    Line Line2{*this, "Line2"};

    Frame frameFILEVIEW{*this, "frameFILEVIEW"};
    CommandButton cmdEDIT{*this, "cmdEDIT"};
    Label Label6{*this, "Label6"};
    TextBox numOFFSET{*this, "numOFFSET"};
    Label Label7{*this, "Label7"};
    TextBox hexOFFSET{*this, "hexOFFSET"};
    CommandButton cmdSEEK{*this, "cmdSEEK"};
    ListBox decLOFST{*this, "decLOFST"};
    ListBox chrLINES{*this, "chrLINES"};
    ListBox hexLOFST{*this, "hexLOFST"};
    ListBox hexLINES{*this, "hexLINES"};
    CommandButton cmdTOP{*this, "cmdTOP"};
    CommandButton cmdPGUP{*this, "cmdPGUP"};
    CommandButton cmdPGDN{*this, "cmdPGDN"};
    CommandButton cmdBOTTOM{*this, "cmdBOTTOM"};
    Label decRULER{*this, "decRULER"};
    Label hexRULER{*this, "hexRULER"};

    Frame frameMESSAGE{*this, "frameMESSAGE"};
    CommandButton cmdClrMSG{*this, "cmdClrMSG"};
    Label ERRMessage{*this, "ERRMessage"};

  private:
    void Form_Load();
    void Form_Unload(int& Cancel);
    void cmdEND_Click();
    void cmdLOCATE_Click();
    void cmdOPEN_Click();
    void cmdClrMSG_Click();
    void fldFilePATH_Change();
    void fldFilePATH_GotFocus();
    void fldFilePATH_LostFocus();
    void drvDRIVE_GotFocus();
    void drvDRIVE_Change();
    void dirPATH_Change();
    void flbFILE_Click();
    void lbTypeFILE_Click();
    void lbTypeFILE_Change();
    void txtPattern_Change();
    void cmdTOP_Click();
    void cmdPGUP_Click();
    void cmdPGDN_Click();
    void cmdBOTTOM_Click();
    void cmdSEEK_Click();
    void lines_Click(ListBox& clicked);
    void numOFFSET_GotFocus();
    void numOFFSET_KeyUp(int& KeyCode, int Shift);
    void numOFFSET_LostFocus();
    void hexOFFSET_GotFocus();
    void hexOFFSET_KeyUp(int& KeyCode, int Shift);
    void hexOFFSET_LostFocus();

    void ShowErrMessage(const std::string& text);
    void CheckPathEntry(const std::string& mode, const std::string& text);
    void OpenViewFile();
    void ShowFilePage();
    // Puts a frame at a stacking level and sets the form's height from it.
    void stackFrame(Frame& frame, int level);
    void offsetGotFocus(TextBox& box);
    bool messageShown() const { return frameMESSAGE.Visible(); }

    int FrameTops[3] = {0, 0, 0};
    int TopFrame = 0;
    std::string StartDrive, CurDrive, CurPath, SavedPath, CurFileName = "*.*", FullPath;
    bool DriveOk = true, PathOk = true;
    bool DriveFailed = false;
    int ReturnFocus = 0;
    // The offset boxes' texts when their last key came up.
    std::string NumKeyText, HexKeyText;
    long long FileLength = 0, ViewLength = 0, ViewOffset = 0, LineOffset = 0;
    bool FileIsOpen = false;
    int SelectedLine = -1;
};

} // namespace forms

extern FormRef<forms::frmBYSCMAIN> frmBYSCMAIN;

} // namespace kv
