// The printer setup form frmQRKWPrinter: edits the current printer setup (description,
// destination, font, size, style, orientation, paper and margins, options and symbol set),
// adds and deletes setups, loads and saves the printer definition file and prints the
// printer table. Edits reach the store only through KeepSetupEdits.
#pragma once

#include "platform/forms/forms.h"

#include <string>

namespace kv {
namespace forms {

class frmQRKWPrinter : public Form {
  public:
    frmQRKWPrinter();

    kv::Label lblDriver{*this, "lblDriver"};
    TextBox PrinterName{*this, "PrinterName"};
    kv::Label lblSetup{*this, "lblSetup"};
    ComboBox PRTSetup{*this, "PRTSetup"};
    TextBox PRTDesc{*this, "PRTDesc"};
    kv::Label lblDest{*this, "lblDest"};
    ComboBox cboPRTDest{*this, "cboPRTDest"};
    CheckBox chkDefault{*this, "chkDefault"};
    kv::Label lblFont{*this, "lblFont"};
    ComboBox cboFONT{*this, "cboFONT"};
    ComboBox cboFontSize{*this, "cboFontSize"};
    ComboBox cboFontStyle{*this, "cboFontStyle"};
    kv::Label lblSymbols{*this, "lblSymbols"};
    ComboBox cboLineSymbols{*this, "cboLineSymbols"};
    ComboBox cboORIENT{*this, "cboORIENT"};
    Frame framePageParm{*this, "framePageParm"};
    ControlArray<kv::Label> lblPP{*this, "lblPP", 6};
    ControlArray<TextBox> PPValue{*this, "PPValue", 12};
    ControlArray<kv::Label> lblUnit{*this, "lblUnit", 6};
    ComboBox cboUNIT{*this, "cboUNIT"};
    ControlArray<CheckBox> chkOpt{*this, "chkOpt", 4};
    CommandButton cmdRESHOW{*this, "cmdRESHOW"};
    CommandButton cmdRETURN{*this, "cmdRETURN"};
    CommandButton cmdCANCEL{*this, "cmdCANCEL"};
    CommandButton cmdSAVE{*this, "cmdSAVE"};
    CommandButton cmdLOAD{*this, "cmdLOAD"};
    CommandButton cmdADD{*this, "cmdADD"};
    CommandButton cmdDEL{*this, "cmdDEL"};
    CommandButton cmdREPORT{*this, "cmdREPORT"};
    CommandButton cmdSYMBOLS{*this, "cmdSYMBOLS"};
    CommandButton cmdCHGSYMB{*this, "cmdCHGSYMB"};
    Frame frameSYMBOLS{*this, "frameSYMBOLS"};
    ControlArray<kv::Label> LSFLbl{*this, "LSFLbl", 13};
    ControlArray<TextBox> LSFValue{*this, "LSFValue", 13};
    CommandButton cmdHEX{*this, "cmdHEX"};
    CommandButton cmdPREV{*this, "cmdPREV"};
    CommandButton cmdNEXT{*this, "cmdNEXT"};
    Grid Grid1{*this, "Grid1"};

    // Hundredths of an inch in the unit of cboUNIT, and back (capped at 327 inches).
    std::string UnitText(int hundredths) const;
    int UnitValue(const std::string& text, bool& capped) const;
    // A code 0 to 255 as two upper-case hex digits, and back (0 for any other length).
    static std::string HexText(int code);
    static int HexValue(const std::string& text);

  private:
    void Form_Load();
    void Form_Unload(int& Cancel);
    void FillSetupList();
    void FillFontList();
    void ShowPrinterSetup();
    void ShowPageValues();
    void KeepSetupEdits();
    void showCounts();
    void takePageValue(int index);
    void ShowSymbols();
    std::string& symbolString();
    int symbolCode(int box) const;
    void showSymbolBox(int box);

    void PRTSetup_Click();
    void cboPRTDest_Click();
    void cboFONT_Click();
    void cboFontSize_Click();
    void cboFontSize_LostFocus();
    void cboFontStyle_Click();
    void cboLineSymbols_Click();
    void cboORIENT_Click();
    void cboUNIT_Click();
    void chkOpt_Click(int Index);
    void PPValue_GotFocus(int Index);
    void PPValue_LostFocus(int Index);
    void PRTDesc_GotFocus();
    void PRTDesc_LostFocus();
    void cmdRESHOW_Click();
    void cmdRETURN_Click();
    void cmdCANCEL_Click();
    void cmdSAVE_Click();
    void cmdLOAD_Click();
    void cmdADD_Click();
    void cmdDEL_Click();
    void cmdREPORT_Click();
    void cmdSYMBOLS_Click();
    void cmdCHGSYMB_Click();
    void cmdHEX_Click();
    void cmdPREV_Click();
    void cmdNEXT_Click();
    void Grid1_Click();
    void LSFValue_KeyPress(int Index, int& KeyAscii);
    void LSFValue_GotFocus(int Index);
    void LSFValue_LostFocus(int Index);
    void Form_KeyPress(int& KeyAscii);

    int filling_ = 0;
    int lastPreset_ = 0;
    int focusPage_ = -1;
    std::string focusText_;
    int SymbolPage = 0;
    int SymbolView = 2;
    std::string BoxFont;
    int focusSymbol_ = 0;
    bool freshSymbol_ = false;
    std::string focusSymbolText_;
};

} // namespace forms

extern FormRef<forms::frmQRKWPrinter> frmQRKWPrinter;

} // namespace kv
