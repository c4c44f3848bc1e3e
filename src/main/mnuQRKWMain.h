// The main menu window: the family-file setup chosen in its setup box with what that setup
// holds (description, persons, the current person set, the index file, the base person and
// its relatives), the whole menu bar of the program, the enabling of menus by the state of
// the run (ChangeEnable) and the closing of every other form before the window closes.
#pragma once

#include "base/mainstate.h"
#include "platform/forms/forms.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kv {

// The display name of a person set kind 0 to 7 (empty for any other).
std::string selKindName(int kind);

namespace forms {

class mnuQRKWMain : public Form {
  public:
    mnuQRKWMain();

    // Unloads every open form that has a bit, in the design's order; RetCode -1 when all
    // closed, else the refusing form's 0.
    void UnloadQRKWForms();
    // Refills the setup box from the loaded setups and opens the current setup.
    void BuildFAMSetup();
    // The counts of the open setup read again after persons were added (the update form).
    void RefreshCounts();
    // Enables the menus, labels, the setup box and "<" for the state of the run, and
    // refreshes the shown values.
    void ChangeEnable();
    // Fills RelCodes from the relative work file: the code of every person it names to its
    // base person. Select Base calls it with the family file open.
    void BuildRelCodes();

    // True when the item (a menu item or "<") has a command. An item without one stays
    // disabled whatever the state of the run.
    bool built(const Control& item) const;

    // -1 when the index file passed the quiet check when the setup was opened.
    int IndexOk = 0;

    ControlArray<Label> MFLabel{*this, "MFLabel", 7};
    ComboBox MFSetup{*this, "MFSetup"};
    CommandButton cmdLIST{*this, "cmdLIST"};
    TextBox MFDesc{*this, "MFDesc"};
    ControlArray<TextBox> MFName{*this, "MFName", {1, 2, 3}};
    ControlArray<TextBox> MFCount{*this, "MFCount", {0, 1, 2}};

    // The menu bar: File, Relationships, Select Records, Reports/Charts, Utilities, About.
    MenuArray mnuQRKWMainO{*this, "mnuQRKWMainO", {10, 15, 20, 30, 40}, nullptr};
    MenuArray mnuQRKWMainF{*this, "mnuQRKWMainF", {10, 30, 40, 50}, &mnuQRKWMainO[10]};
    MenuArray mnuQRKWMainRel{*this, "mnuQRKWMainRel", {10, 20, 30}, &mnuQRKWMainO[15]};
    MenuArray mnuQRKWMainRelS{*this, "mnuQRKWMainRelS", {10, 20, 30, 40}, &mnuQRKWMainRel[20]};
    MenuArray mnuQRKWMAINS{*this, "mnuQRKWMAINS", {5, 10, 15, 20}, &mnuQRKWMainO[20]};
    MenuArray mnuQRKWMainS10{*this, "mnuQRKWMainS10", {10, 20, 30}, &mnuQRKWMAINS[10]};
    MenuArray mnuQRKWMainR{*this, "mnuQRKWMainR", {10, 20, 25, 30, 40, 50, 60}, &mnuQRKWMainO[30]};
    MenuArray mnuQRKWMainR10{*this, "mnuQRKWMainR10", {10, 20, 30}, &mnuQRKWMainR[10]};
    MenuArray mnuQRKWMainR20{*this, "mnuQRKWMainR20", {10, 20, 30}, &mnuQRKWMainR[20]};
    MenuArray mnuQRKWMainR25{*this, "mnuQRKWMainR25", {10, 20, 30}, &mnuQRKWMainR[25]};
    MenuArray mnuQRKWMainR40{*this, "mnuQRKWMainR40", {10, 20, 30, 40}, &mnuQRKWMainR[40]};
    MenuArray mnuQRKWMainR41{*this, "mnuQRKWMainR41", {10, 20, 30, 40}, &mnuQRKWMainR40[30]};
    MenuArray mnuQRKWMainR50{*this, "mnuQRKWMainR50", {10, 20, 30, 40}, &mnuQRKWMainR[50]};
    MenuArray mnuQRKWMainR51{*this, "mnuQRKWMainR51", {10, 15, 20, 30}, &mnuQRKWMainR50[10]};
    MenuArray mnuQRKWMainR52{*this, "mnuQRKWMainR52", {10, 20}, &mnuQRKWMainR50[20]};
    MenuArray mnuQRKWMainU{*this, "mnuQRKWMainU", {10, 40, 50, 55, 60, 70, 80}, &mnuQRKWMainO[40]};
    MenuArray mnuQRKWMainU10{*this, "mnuQRKWMainU10", {10, 20, 30, 40}, &mnuQRKWMainU[10]};
    MenuArray mnuQRKWMainU40{*this, "mnuQRKWMainU40", {10, 20}, &mnuQRKWMainU[40]};
    MenuArray mnuQRKWMainU42{*this, "mnuQRKWMainU42", {10, 20}, &mnuQRKWMainU40[10]};
    MenuArray mnuQRKWMainU50{*this, "mnuQRKWMainU50", {10, 20, 30}, &mnuQRKWMainU[50]};
    MenuArray mnuQRKWMainU55{*this, "mnuQRKWMainU55", {10, 20}, &mnuQRKWMainU[55]};
    MenuArray mnuQRKWMainU60{*this, "mnuQRKWMainU60", {10, 20}, &mnuQRKWMainU[60]};
    Menu mnuQRKWMainAbout{*this, "mnuQRKWMainAbout"};
    MenuArray mnuQRKWMainA{*this, "mnuQRKWMainA", {10, 15, 20}, &mnuQRKWMainAbout};
    MenuArray mnuQRKWMainA20{*this, "mnuQRKWMainA20", {10, 15, 20, 25}, &mnuQRKWMainA[20]};

  private:
    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();
    void Form_Resize();
    void Form_QueryUnload(int& Cancel, int UnloadMode);
    void Form_Unload(int& Cancel);
    void MFSetup_Click();
    void MFSetup_LostFocus();
    void cmdLIST_Click();
    void cmdLIST_LostFocus();

    void OpenSetup();
    void SetSelKind(int kind);
    void SelectBase();
    void LongPlaceNames();
    void setRelStyle(int index);
    void Exit();

    void wireCommands();
    void command(Control& item, std::function<void()> fn);
    void runCommand(Control& item);
    // Enables a menu or "<" when the state allows it and its command is built.
    void enable(Control& item, bool on);
    void setCaptions();
    void layOut();

    std::map<const Control*, std::function<void()>> commands_;
    int designHeight_ = 0, designWidth_ = 0;
};

} // namespace forms

extern FormRef<forms::mnuQRKWMain> mnuQRKWMain;

} // namespace kv
