// The index form: the name index file of the current family file with its build date and
// options, the editing of the sort options (fields, order, lengths, name and date forms,
// husband's surname, SORTSEQ), the build with its optional sort statistics, and the index
// report through the list program.
#pragma once

#include "platform/forms/forms.h"

#include <string>
#include <vector>

namespace kv {
namespace forms {

class frmQRKWINDX : public Form {
  public:
    frmQRKWINDX();

    // Keys surname, given names, birth date and the id, ascending, default lengths, then
    // ReadSortOptions.
    void DefaultSortOptions();
    // Form to SortSpec, KeyCount, IndexOptions and HusbandSurname; disables the option frames.
    void ReadSortOptions();
    // Options to the form; the buttons back to their first captions.
    void ShowSortOptions();
    // Builds the index (ReadSortOptions first when editing), then shows the options.
    void BuildIndex();

    ControlArray<CommandButton> CMDButton{*this, "CMDButton", 4};
    Frame IndexFileFrame{*this, "IndexFileFrame"};
    Label lblIFName{*this, "lblIFName"};
    TextBox IFName{*this, "IFName"};
    CommandButton CMDBrowse{*this, "CMDBrowse"};
    Label lblIFDate{*this, "lblIFDate"};
    TextBox IFDate{*this, "IFDate"};
    TextBox IFFlag{*this, "IFFlag"};
    Frame SFLDFrame{*this, "SFLDFrame"};
    ControlArray<Label> lblSF{*this, "lblSF", 9};
    ControlArray<CheckBox> SFSeq{*this, "SFSeq", 9};
    ControlArray<TextBox> SFOrd{*this, "SFOrd", 9};
    ControlArray<TextBox> SFLth{*this, "SFLth", 9};
    Frame NameOptsFrame{*this, "NameOptsFrame"};
    ControlArray<OptionButton> NameOButton{*this, "NameOButton", 4};
    Frame DateOptsFrame{*this, "DateOptsFrame"};
    ControlArray<OptionButton> DateOButton{*this, "DateOButton", 8};
    Frame Q1Frame{*this, "Q1Frame"};
    ControlArray<OptionButton> Q1OptButton{*this, "Q1OptButton", 2};
    Frame Q2Frame{*this, "Q2Frame"};
    ControlArray<OptionButton> Q2OptButton{*this, "Q2OptButton", 2};
    Frame SortProgressFrame{*this, "SortProgressFrame"};
    ControlArray<Label> lblSP{*this, "lblSP", 12};

    // True while the options are edited ("End" and "Cancel" shown).
    bool editing() const { return editing_; }

  private:
    void Form_Load();
    void Form_Unload(int& Cancel);
    void CMDButton_Click(int Index);
    void CMDBrowse_Click();
    void IFName_Change();
    void SFSeq_Click(int Index);
    void SFOrd_GotFocus(int Index);
    void SFOrd_Change(int Index);

    void showIndexName();
    void setOptionFrames(bool on);
    void showProgress();
    void setButtons();

    bool editing_ = false;
    int filling_ = 0;
    std::vector<int> savedSpec_;
    int savedOptions_ = 0, savedHusband_ = 0, savedKeys_ = 0;
    std::vector<std::string> ordBefore_ = std::vector<std::string>(9);
};

} // namespace forms

extern FormRef<forms::frmQRKWINDX> frmQRKWINDX;

} // namespace kv
