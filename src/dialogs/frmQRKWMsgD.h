// The get-data dialog: one small question at a time (a setup name, the base person of a
// chart, a range of ids, the decades of a summary, the years of a time line, the header
// of a Tiny Tafel or GEDCOM file). Each procedure shows one frame on a freshly loaded form,
// waits, reads the answer back and unloads the form; ReplyKey tells how it was closed.
#pragma once

#include "platform/forms/forms.h"

#include <string>
#include <vector>

namespace kv {

namespace forms {

class frmQRKWMsgD : public Form {
  public:
    frmQRKWMsgD();
    void GetSETUP(std::string& xname);
    void GetBRID(int& X);
    void GetIDRange(int& ID1, int& ID2);
    void GetDECADES(std::string& bgndecd, std::string& numdecd);
    void GetTLYears(int& byr, int& eyr);
    void GetTTHdrInfo(std::vector<std::string>& HLIT, const std::string& OPT);
    void GetGCHdrInfo(std::vector<std::string>& HLIT, const std::string& OPT);
    // Both OK buttons of the header frames.
    void cmdOK_Click(int Index);

    ControlArray<kv::Label> Label{*this, "Label", 8};
    Frame frameGetSETUP{*this, "frameGetSETUP"};
    TextBox txtSETUP{*this, "txtSETUP"};
    Frame frameGetBRID{*this, "frameGetBRID"};
    TextBox txtBRID{*this, "txtBRID"};
    CommandButton cmdLIST{*this, "cmdLIST"};
    Frame FrameGetRANGE{*this, "FrameGetRANGE"};
    TextBox txtID1{*this, "txtID1"};
    TextBox txtID2{*this, "txtID2"};
    Frame frameGetDECADE{*this, "frameGetDECADE"};
    ControlArray<TextBox> txtDECADE{*this, "txtDECADE", 2};
    Frame frameGetYEARS{*this, "frameGetYEARS"};
    TextBox txtYEAR1{*this, "txtYEAR1"};
    TextBox txtYEAR2{*this, "txtYEAR2"};
    Frame TTHdrFrame{*this, "TTHdrFrame"};
    ControlArray<kv::Label> TTHdrLbl{*this, "TTHdrLbl", 6};
    ControlArray<TextBox> TTHdrTxt{*this, "TTHdrTxt", 10};
    Frame GEDCOMHeader{*this, "GEDCOMHeader"};
    ControlArray<kv::Label> GCHLbl{*this, "GCHLbl", 6};
    ControlArray<TextBox> GCHText{*this, "GCHText", 8};
    ControlArray<CommandButton> cmdOK{*this, "cmdOK", 2};

    // The horizontal centre of the dialog, twips.
    int DialogCentre = 0;

  private:
    void Form_Load();
    void Form_Unload(int& Cancel);
    void Form_KeyDown(int& KeyCode, int Shift);
    void Form_DblClick();
    void Label_Click(int Index);
    void frameGetBRID_MouseDown(int Button, int Shift, int X, int Y);
    void frameGetDECADE_DblClick();
    void cmdLIST_Click();
    void selectAll(TextBox& t);
    // Shows one of the five small frames: fitted, centred, modal. False when the close box
    // unloaded the form.
    bool ask(Frame& frame);
    // Shows a header frame with its boxes filled from HLIT 1..fields; unless OPT is "SHOW",
    // waits modally and takes the edited texts back.
    void editHeader(Frame& frame, ControlArray<TextBox>& boxes, int fields, int addHeight,
                    int addWidth, std::vector<std::string>& HLIT, const std::string& OPT);
    void close(int replyKey, int retCode);
    bool unloaded() const;
    // The question was left with Esc.
    bool escaped_ = false;
};

} // namespace forms

extern FormRef<forms::frmQRKWMsgD> frmQRKWMsgD;

// The procedures as callers name them; each starts from a freshly loaded dialog.
void GetSETUP(std::string& xname);
void GetBRID(int& X);
void GetIDRange(int& ID1, int& ID2);
void GetDECADES(std::string& bgndecd, std::string& numdecd);
void GetTLYears(int& byr, int& eyr);
// HLIT elements 1 to 10 (Tiny Tafel) or 1 to 8 (GEDCOM); OPT "SHOW" shows the header for
// display only and leaves the dialog open, any other OPT edits it modally.
void GetTTHdrInfo(std::vector<std::string>& HLIT, const std::string& OPT);
void GetGCHdrInfo(std::vector<std::string>& HLIT, const std::string& OPT);

} // namespace kv
