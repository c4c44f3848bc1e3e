// The message viewer's design, its group rows and the messages of one group.
#include "dialogs/frmQRKWMSGS.h"

#include "base/formbits.h"
#include "base/mainstate.h"
#include "base/msgstore.h"
#include "base/program.h"
#include "base/state.h"
#include "base/tables.h"
#include "dialogs/viewergrid.h"
#include "platform/settings.h"
#include "platform/text.h"

#include <algorithm>

namespace kv {

FormRef<forms::frmQRKWMSGS> frmQRKWMSGS;

namespace forms {

namespace {

const char* const Section = "frmMSGS";
constexpr int GridW = 9660;

std::string rightNumber(long v, int width) {
    std::string t = numText(v);
    return t.size() >= static_cast<size_t>(width) ? t : std::string(width - t.size(), ' ') + t;
}

} // namespace

frmQRKWMSGS::frmQRKWMSGS() : Form("frmQRKWMSGS") {
    setCaption("QRKWMSGS - QRK Customization");
    setBorderStyle(vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    setClientSize(10140, 4650);

    frameGROUPS.setCaption("Message GROUPS");
    frameGROUPS.Move(200, 120, 9900, 4380);
    frameGROUPS.setVisible(false);
    const char* const labels[] = {"MESSAGE Definition File: ", "MSGS.MDF",
                                  "ENTRIES:", "File Size:"};
    const int lefts[] = {120, 3240, 4320, 6600}, widths[] = {2400, 1020, 960, 960};
    for (int i = 0; i < 4; ++i) {
        lblM[i].setContainer(&frameGROUPS);
        lblM[i].setCaption(labels[i]);
        lblM[i].Move(lefts[i], 330, widths[i], 255);
    }
    MDFPFX.setContainer(&frameGROUPS);
    MDFPFX.Move(2520, 300, 660, 300);
    MDFPFX.setAlignment(vbRightJustify);
    MDFPFX.setLocked(true);
    for (int i = 0; i < 2; ++i) {
        MDATA[i].setContainer(&frameGROUPS);
        MDATA[i].Move(i == 0 ? 5280 : 7560, 300, 1000, 300);
        MDATA[i].setLocked(true);
    }
    grdGROUPS.setContainer(&frameGROUPS);
    grdGROUPS.Move(120, 720, GridW, 2880);
    const char* const buttons[] = {"LOAD", "SAVE", "Print", "RETURN"};
    for (int i = 0; i < 4; ++i) {
        MCMD[i].setContainer(&frameGROUPS);
        MCMD[i].setCaption(buttons[i]);
        MCMD[i].Move(120 + i * 1500, 3780, 1320, 420);
    }
    MCMD[3].setCancel(true);

    frameGROUP.setCaption("GROUP Messages");
    frameGROUP.Move(200, 120, 9900, 4380);
    frameGROUP.setVisible(false);
    const char* const labels2[] = {"Processing GROUP:", "# Messages:", "Description:"};
    const int lefts2[] = {120, 3600, 120}, tops2[] = {330, 330, 690};
    for (int i = 0; i < 3; ++i) {
        lblM[4 + i].setContainer(&frameGROUP);
        lblM[4 + i].setCaption(labels2[i]);
        lblM[4 + i].Move(lefts2[i], tops2[i], 1620, 255);
    }
    GroupNM.setContainer(&frameGROUP);
    GroupNM.Move(1800, 300, 1000, 300);
    GroupNM.setEnabled(false);
    MDATA[2].setContainer(&frameGROUP);
    MDATA[2].Move(5280, 300, 900, 300);
    MDATA[3].setContainer(&frameGROUP);
    MDATA[3].Move(1800, 660, 7920, 300);
    for (int i : {2, 3})
        MDATA[i].setLocked(true);
    grdMSGS.setContainer(&frameGROUP);
    grdMSGS.Move(120, 1080, GridW, 1920);
    MsgText.setContainer(&frameGROUP);
    MsgText.Move(120, 3060, GridW, 630);
    MsgText.setMultiLine(true);
    MsgText.setLocked(true);
    MsgText.setTabStop(false);
    MCMD[5].setContainer(&frameGROUP);
    MCMD[5].setCaption("Print");
    MCMD[5].Move(1620, 3780, 1320, 420);
    MCMD[4].setContainer(&frameGROUP);
    MCMD[4].setCaption("RETURN");
    MCMD[4].Move(120, 3780, 1320, 420);

    onLoad = [this] { Form_Load(); };
    onUnload = [this](int& c) { Form_Unload(c); };
    grdGROUPS.onDblClick = [this] { grdGROUPS_DblClick(); };
    grdMSGS.onRowColChange = [this] { grdMSGS_RowColChange(); };
    MCMD.onClick = [this](int i) { MCMD_Click(i); };
}

void frmQRKWMSGS::Form_Load() {
    placeBelowMain(*this, Section, 1075);
    SetProgram("QRKMSGS");
    if (CustomizeKind == "MSGS") {
        frameGROUPS.setVisible(true);
        frameGROUPS.setEnabled(true);
    }
    buildRows();
    ShowGROUPS();
}

void frmQRKWMSGS::Form_Unload(int& Cancel) {
    (void)Cancel;
    SaveSetting("QRKWIN", Section, "Top", numText(Top()));
    SaveSetting("QRKWIN", Section, "Left", numText(Left()));
}

void frmQRKWMSGS::buildRows() {
    int slot = 0;
    LoadTable("GROUPS", slot, 0);
    LoadMsgs("ALL");
    rows_.clear();
    if (slot > 0)
        for (const std::string& e : tableEntries(slot))
            rows_.push_back(padTo(left(e, 4), 4) + "  0 " + "  0" +
                            rtrim(e.size() > 4 ? e.substr(4) : ""));
    for (int i = 1; i <= GroupCount; ++i) {
        const MsgGroup& g = MsgGroups[static_cast<size_t>(i)];
        for (std::string& row : rows_) {
            if (left(row, 4) != padTo(g.Code, 4)) continue;
            row.replace(4, 3, rightNumber(g.Flags & 127, 3));
            row.replace(7, 1, (g.Flags & 128) ? "+" : " ");
            row.replace(8, 3, rightNumber(g.Count, 3).substr(0, 3));
            if (g.Count > 999) row.replace(8, 3, "999");
            break;
        }
    }
}

void frmQRKWMSGS::ShowGROUPS() {
    setUpViewerGrid(grdGROUPS, static_cast<int>(rows_.size()) + 1, 300, vbRightJustify,
                    {{"MGRP", 800, vbCenter},
                     {"CHG", 700, vbCenter},
                     {"MSGCT", 800, vbCenter},
                     {"   Description", GridW - 2600, vbLeftJustify}});
    grdGROUPS.setFixedAlignment(4, vbCenter);
    MDFPFX.setText(rtrim(Config.MdfPrefix));
    MDATA[0].setText(numText(MsgFileHdr.EntryCount));
    MDATA[1].setText(numText(MsgFileHdr.FileLen));
    for (size_t i = 0; i < rows_.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        const std::string& row = rows_[i];
        grdGROUPS.setTextMatrix(r, 1, rtrim(mid(row, 1, 4)));
        grdGROUPS.setTextMatrix(r, 2, trim(mid(row, 5, 3)));
        grdGROUPS.setTextMatrix(r, 3, trim(mid(row, 8, 4)));
        grdGROUPS.setTextMatrix(r, 4, rtrim(mid(row, 12, 255)));
    }
    grdGROUPS.setEnabled(true);
}

void frmQRKWMSGS::grdGROUPS_DblClick() {
    const int r = grdGROUPS.MouseRow() > 0 ? grdGROUPS.MouseRow() : grdGROUPS.Row();
    const int c = grdGROUPS.MouseRow() > 0 ? grdGROUPS.MouseCol() : grdGROUPS.Col();
    if (r < 1 || c != 1 || r >= grdGROUPS.Rows()) return;
    showGroup(grdGROUPS.TextMatrix(r, 1), rtrim(grdGROUPS.TextMatrix(r, 4)));
}

void frmQRKWMSGS::showGroup(const std::string& code, const std::string& description) {
    int found = 0;
    for (int i = 1; i <= GroupCount && !found; ++i)
        if (MsgGroups[static_cast<size_t>(i)].Code == padTo(code, 4)) found = i;
    if (!found || MsgGroups[static_cast<size_t>(found)].Count == 0) return;
    const MsgGroup g = MsgGroups[static_cast<size_t>(found)];
    frameGROUPS.setVisible(false);
    frameGROUP.setVisible(true);
    GroupNM.setText(code);
    MDATA[2].setText(numText(g.Count));
    MDATA[3].setText(description);
    setUpViewerGrid(grdMSGS, g.Count + 1, 500, vbCenter,
                    {{"CODE", 800, vbCenter},
                     {"R", 200, vbCenter},
                     {"D", 200, vbCenter},
                     {"T", 200, vbCenter},
                     {"   Description", GridW - 1900, vbLeftJustify}});
    int s = g.Head, r = 1;
    for (size_t guard = 0; s > 0 && s < static_cast<int>(MsgTexts.size()) && r < grdMSGS.Rows() &&
                           guard < MsgTexts.size();
         ++guard, ++r) {
        const std::string& t = MsgTexts[static_cast<size_t>(s)];
        grdMSGS.setTextMatrix(r, 1, mid(t, 1, 4));
        grdMSGS.setTextMatrix(r, 2, mid(t, 5, 1));
        grdMSGS.setTextMatrix(r, 3, mid(t, 6, 1));
        grdMSGS.setTextMatrix(r, 4, mid(t, 7, 1));
        grdMSGS.setTextMatrix(r, 5, rtrim(t.size() > 7 ? t.substr(7) : ""));
        s = s < static_cast<int>(MsgLinks.size()) ? MsgLinks[static_cast<size_t>(s)].Next : 0;
    }
    grdMSGS.setEnabled(true);
    grdMSGS_RowColChange();
}

void frmQRKWMSGS::grdMSGS_RowColChange() {
    const int r = grdMSGS.Row();
    MsgText.setText(r >= 1 && r < grdMSGS.Rows()
                        ? rtrim(grdMSGS.TextMatrix(r, 1)) + ": " + grdMSGS.TextMatrix(r, 5)
                        : std::string());
}

void frmQRKWMSGS::MCMD_Click(int Index) {
    if (Index == 3) {
        if (Form* m = mainWindow())
            if (m->Visible() && m->Enabled()) m->SetFocus();
        kv::frmQRKWMSGS.Unload();
    } else if (Index == 4) {
        frameGROUP.setVisible(false);
        frameGROUPS.setVisible(true);
    }
}

} // namespace forms
} // namespace kv
