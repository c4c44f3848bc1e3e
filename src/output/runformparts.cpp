// The option grid and the output choice of the run forms. The grid's enabled state is the
// editing mode; turning it off while a grid event is handled keeps the grid's own events from
// re-entering.
#include "output/runformparts.h"

#include "output/frmQRKWPrinter.h"

#include "base/msg.h"
#include "base/state.h"
#include "base/tables.h"
#include "dialogs/frmQRKWFile.h"
#include "output/frmQRKWView.h"
#include "output/optvalues.h"
#include "output/outstate.h"
#include "output/printerstore.h"
#include "output/rptdefs.h"
#include "output/rptoptions.h"
#include "platform/bytes.h"
#include "platform/text.h"

#include <algorithm>

namespace kv {

namespace {

const char* const NoPrinter = "\x01"; // equals no setup name
constexpr int ShownAt = 11;           // characters 12-16 of an option entry
constexpr int ShownLen = 5;
constexpr int TextFrom = 16; // the option's text from character 17 on

int reportIndex() {
    const int r = SysState.ReportIndex;
    return r >= 1 && r < static_cast<int>(ReportDir.size()) ? r : 0;
}

std::string rightIn5(const std::string& s) {
    return right(space(ShownLen) + s, ShownLen);
}

// Setups of the printer store along its list, each with its slot, in name order.
std::vector<std::pair<std::string, int>> printerSetups() {
    std::vector<std::pair<std::string, int>> out;
    const int size = static_cast<int>(std::min(PrinterRecs.size(), PrinterLinks.size()));
    for (int s = PrinterList.Head, steps = 0; s > 0 && s < size && steps < size;
         s = PrinterLinks[s].Next, ++steps)
        out.emplace_back(PrinterRecs[s].Name, s);
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

int indexOfName(const ComboBox& list, const std::string& name) {
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.List(i) == name) return i;
    return -1;
}

} // namespace

void pickReportCode(ComboBox& setups, bool& quiet) {
    if (setups.ListIndex() < 0) {
        const int at = setups.findExact(ReportCode);
        if (at >= 0 && setups.List(at) == ReportCode) {
            quiet = true;
            setups.setListIndex(at);
            quiet = false;
        }
    }
    ReportCode = setups.ListIndex() >= 0 ? setups.List(setups.ListIndex()) : "";
}

// ---- the option grid ----

RunFormOptions::RunFormOptions(Grid& grid, CommandButton& optionsButton,
                               CommandButton& returnButton, int rowDivisor)
    : grid_(grid), options_(optionsButton), return_(returnButton), rowDivisor_(rowDivisor) {}

void RunFormOptions::fill() {
    Grid& g = grid_;
    g.setEnabled(false);
    const int r = reportIndex();
    const std::vector<int> chain =
        r ? chainSlots(ReportDir[r].OptionHead, OptionLinks) : std::vector<int>{};
    const int n = static_cast<int>(chain.size());
    g.setCols(3);
    g.setRows(1); // drops the previous setup's rows and their texts
    g.setRows(n + 1);
    g.setColWidth(0, 250);
    g.setColWidth(1, std::max(0, g.Width() - 1180));
    g.setColWidth(2, 600);
    const int height = std::max(0, (g.Height() - 100) / rowDivisor_);
    for (int row = 0; row <= n; ++row)
        g.setRowHeight(row, height);
    g.setColAlignment(2, vbRightJustify);
    g.setTextMatrix(0, 0, "");
    g.setTextMatrix(0, 1, "         Option");
    g.setTextMatrix(0, 2, "Value");

    rowTable_.assign(static_cast<size_t>(n) + 1, 0);
    for (int k = 1; k <= n; ++k) {
        const int slot = chain[static_cast<size_t>(k - 1)];
        std::string entry = left(OptionStore[slot], TextFrom);
        FindOptDef(entry);
        FormatOptValue(entry);
        entry.resize(TextFrom, ' ');
        rowTable_[static_cast<size_t>(k)] = slot;
        const int defRow = getI16(entry, 6);
        const std::string text =
            defRow < 1 || defRow >= static_cast<int>(TableTexts.size())
                ? std::string("Unknown Option")
                : padTo(mid(TableTexts[static_cast<size_t>(defRow)], 10, 30), 30);
        OptionStore[slot] = entry + text;
        g.setTextMatrix(k, 0, numText(k));
        g.setTextMatrix(k, 1, text);
        g.setTextMatrix(k, 2, entry.substr(ShownAt, ShownLen));
    }
    BuildRptOptions();
}

void RunFormOptions::showSetup(TextBox& desc) {
    if (rtrim(ReportCode).empty()) {
        desc.setText("");
        return;
    }
    LoadRptDef(ReportCode);
    if (RetCode == 0) {
        desc.setText("");
        return;
    }
    desc.setText(left(CurReport.Title, 40));
    fill();
}

void RunFormOptions::start() {
    if (grid_.Rows() < 2 || rowTable_.size() < 2) {
        // A setup without options has nothing to edit.
        ShowMsg("XXXXM125");
        return;
    }
    typed_.clear();
    oldText_.clear();
    options_.setCaption("Save Options");
    return_.setCaption("End");
    return_.setDefault(false);
    BuildRptOptions();
    grid_.setTopRow(1);
    grid_.setRow(1);
    grid_.setCol(2);
    grid_.setHighLight(true);
    curRow_ = 1;
    loadRowState();
    editing_ = true;
    saved_.clear();
    for (Control* c : locked) {
        saved_.emplace_back(c, c->Enabled());
        c->setEnabled(false);
    }
    grid_.setEnabled(true);
    grid_.SetFocus();
}

void RunFormOptions::end() {
    if (!editing_) return;
    grid_.setEnabled(false);
    grid_.setHighLight(false);
    update();
    editing_ = false;
    if (const int r = reportIndex(); r < static_cast<int>(OptionCache.size()))
        OptionCache[r] = CurOptions;
    if (grid_.Rows() > 1) grid_.setTopRow(1);
    options_.setCaption("Options");
    return_.setCaption("Return");
    return_.setDefault(true);
    for (auto& [c, on] : saved_)
        c->setEnabled(on);
    saved_.clear();
    if (ended) ended();
}

void RunFormOptions::loadRowState() {
    curSlot_ = curRow_ >= 1 && curRow_ < static_cast<int>(rowTable_.size())
                   ? rowTable_[static_cast<size_t>(curRow_)]
                   : 0;
    if (curSlot_ >= static_cast<int>(OptionStore.size())) curSlot_ = 0;
    const std::string entry = curSlot_ > 0 ? OptionStore[static_cast<size_t>(curSlot_)] : "";
    curType_ = entry.size() > 8 ? static_cast<unsigned char>(entry[8]) : OptTypeChar;
    maxChars_ = curType_ == OptTypeNone ? 0 : curType_ >= 21 && curType_ <= 25 ? curType_ - 20 : 1;
    oldText_ = curType_ == OptTypeNone ? "" : ltrim(rtrim(grid_.TextMatrix(curRow_, 2)));
    typed_.clear();
}

void RunFormOptions::showValue(const std::string& text) {
    grid_.setTextMatrix(curRow_, 2, rightIn5(text));
}

void RunFormOptions::update() {
    if (curSlot_ < 1 || curSlot_ >= static_cast<int>(OptionStore.size())) return;
    if (typed_.empty() || typed_ == oldText_) {
        typed_.clear();
        return;
    }
    std::string& entry = OptionStore[static_cast<size_t>(curSlot_)];
    if (entry.size() < TextFrom) entry.resize(TextFrom, ' ');
    entry.replace(ShownAt, ShownLen, rightIn5(typed_));
    typed_.clear();
    CheckOptValue(entry);
    if (RetCode == -1) {
        applyCurOption(entry);
        if (const int r = reportIndex()) ReportDir[static_cast<size_t>(r)].ChangeCount = -1;
        if (RdfHeader.Magic == "RDF") RdfHeader.Magic = "CHG";
        grid_.setTextMatrix(curRow_, 2, entry.substr(ShownAt, ShownLen));
        oldText_ = ltrim(entry.substr(ShownAt, ShownLen));
    } else {
        showValue(oldText_);
        entry.replace(ShownAt, ShownLen, rightIn5(oldText_));
    }
}

void RunFormOptions::dropTyped() {
    showValue(oldText_);
    typed_.clear();
}

// A move to another cell while editing: commit, then the new row's value column.
void RunFormOptions::enterRow() {
    if (!editing_ || !grid_.Enabled()) return;
    grid_.setEnabled(false);
    if (grid_.Row() == 0) grid_.setRow(1);
    update();
    curRow_ = grid_.Row();
    loadRowState();
    grid_.setCol(2);
    grid_.setEnabled(true);
    grid_.SetFocus();
}

void RunFormOptions::rowColChange() {
    enterRow();
}

void RunFormOptions::keyPress(int& KeyAscii) {
    if (!editing_ || !grid_.Enabled()) return;
    const char key = ucaseChar(static_cast<char>(KeyAscii));
    KeyAscii = 0;
    LastReply = std::string(1, key);
    ReplyKey = static_cast<unsigned char>(key);
    if (ReplyKey == 13) {
        bool accepted = true;
        if (!typed_.empty()) {
            const bool commits = typed_ != oldText_;
            update();
            accepted = !commits || RetCode == -1;
        }
        if (!accepted) return; // the row keeps its old value and stays current
        const int n = static_cast<int>(rowTable_.size()) - 1;
        if (curRow_ >= n) {
            enterRow();
            return;
        }
        const int next = curRow_ + 1;
        if (!grid_.RowIsVisible(next) && grid_.TopRow() + 1 < grid_.Rows())
            grid_.setTopRow(grid_.TopRow() + 1);
        grid_.setRow(next); // its RowColChange loads the row
        return;
    }
    if (ReplyKey == 27) {
        if (cancel) cancel();
        enterRow();
        return;
    }
    if (curType_ == OptTypeNone) return;
    const bool numeric = curType_ >= 21 && curType_ <= 25;
    const bool takes =
        numeric ? (key >= '0' && key <= '9') || key == '+' : static_cast<unsigned char>(key) >= 32;
    if (!takes || static_cast<int>(typed_.size()) >= maxChars_) return;
    typed_ += key;
    showValue(typed_);
}

// ---- printer setup and destination ----

RunFormOutput::RunFormOutput(ComboBox& printers, TextBox& printerDesc, ComboBox& dest,
                             TextBox& fileBox, CommandButton& browse, CommandButton& view)
    : printers_(printers), printerDesc_(printerDesc), dest_(dest), file_(fileBox), browse_(browse),
      view_(view) {}

void RunFormOutput::load() {
    rememberedFile_ = rtrim(FileNames[14]);
    rememberedPrinter_ = NoPrinter;
    fillPrinterList();
    const int at = indexOfName(printers_, CurPrinter.Name);
    if (at >= 0)
        printers_.setListIndex(at);
    else
        printerClick();
}

void RunFormOutput::fillPrinterList() {
    quiet_ = true;
    printers_.Clear();
    for (const auto& [name, slot] : printerSetups()) {
        printers_.AddItem(name);
        printers_.setItemData(printers_.NewIndex(), slot);
    }
    quiet_ = false;
}

void RunFormOutput::refresh() {
    std::vector<std::string> now, shown;
    for (const auto& s : printerSetups())
        now.push_back(s.first);
    for (int i = 0; i < printers_.ListCount(); ++i)
        shown.push_back(printers_.List(i));
    if (now == shown) {
        if (CurPrinter.Name == rememberedPrinter_)
            printerDesc_.setText(left(CurPrinter.Description, 50));
        return;
    }
    act();
    fillPrinterList();
    const int at = indexOfName(printers_, CurPrinter.Name);
    if (at >= 0 && CurPrinter.Name == rememberedPrinter_) {
        // Still the setup in use: chosen again without touching the destination.
        quiet_ = true;
        printers_.setListIndex(at);
        quiet_ = false;
        printerDesc_.setText(left(CurPrinter.Description, 50));
    } else if (at >= 0) {
        printers_.setListIndex(at);
    } else if (printers_.ListCount() > 0) {
        // The setup in use was deleted: the first one takes its place.
        printers_.setListIndex(0);
    }
}

void RunFormOutput::printerClick() {
    if (quiet_) return;
    act();
    std::string name = printers_.ListIndex() >= 0 ? printers_.List(printers_.ListIndex()) : "";
    if (name == rememberedPrinter_ && !reselectResetsDest) return;
    if (name != rememberedPrinter_) {
        if (printers_.ListIndex() < 0) {
            name = rememberedPrinter_;
            const int at = indexOfName(printers_, name);
            if (at >= 0) {
                quiet_ = true;
                printers_.setListIndex(at);
                quiet_ = false;
            }
        }
        SelectPrtSetup(name);
        if (RetCode == -1) {
            printerDesc_.setText(left(CurPrinter.Description, 50));
            rememberedPrinter_ = CurPrinter.Name;
        } else {
            printerDesc_.setText("");
        }
    }
    destFromPrinter();
}

void RunFormOutput::destFromPrinter() {
    const std::string d = rtrim(CurPrinter.Dest);
    const int at = d == "SCRN:" ? 0 : d == "FILE" ? 2 : 1;
    if (dest_.ListIndex() == at)
        destClick(); // the same entry again: its choice still runs
    else
        dest_.setListIndex(at);
}

void RunFormOutput::change() {
    act();
    if (!modalSetup) {
        kv::frmQRKWPrinter.Show();
        return;
    }
    kv::frmQRKWPrinter.Show(1);
    // Afterwards the list is brought up to date and the current setup chosen again.
    refresh();
    const int at = indexOfName(printers_, CurPrinter.Name);
    if (at >= 0 && at != printers_.ListIndex())
        printers_.setListIndex(at);
    else
        printerClick();
}

void RunFormOutput::destClick() {
    act();
    file_.setEnabled(false);
    file_.setText("");
    browse_.setEnabled(false);
    view_.setEnabled(false);
    const int i = dest_.ListIndex();
    if (i < 0) return;
    OutDest.Kind = i + 1;
    if (i == 0)
        OutDest.FileName = padTo(ScreenFileName, 14);
    else if (i == 1)
        OutDest.FileName = padTo(CurPrinter.Dest, 14);
    else
        OutDest.FileName = padTo(rememberedFile_, 14);
    if (i == 2) {
        browse_.setEnabled(true);
        view_.setEnabled(true);
        file_.setEnabled(true);
        file_.setText(rememberedFile_);
    }
}

void RunFormOutput::fileKeyPress(int& KeyAscii) {
    KeyAscii = static_cast<unsigned char>(ucaseChar(static_cast<char>(KeyAscii)));
}

void RunFormOutput::fileChange() {
    const std::string& t = file_.Text();
    if (!file_.Enabled() || t.find('.') != std::string::npos) return;
    const int caret = file_.SelStart();
    file_.setText(rtrim(t) + extension);
    file_.setSelStart(std::min(caret, static_cast<int>(file_.Text().size())));
}

void RunFormOutput::fileGotFocus() {
    file_.setSelStart(0);
    file_.setSelLength(static_cast<int>(file_.Text().size()));
}

void RunFormOutput::fileLostFocus() {
    rememberedFile_ = file_.Text();
    OutDest.FileName = padTo(left(rememberedFile_, 14), 14);
}

void RunFormOutput::browse() {
    act();
    const std::string before = OutDest.FileName;
    OutDest.FileName = padTo(left(rememberedFile_, 14), 14);
    LOCATE("REPORT", "FULL");
    if (RetCode != 0) {
        if (browseEnablesBox) file_.setEnabled(true);
        rememberedFile_ = rtrim(OutDest.FileName);
        file_.setText(rememberedFile_);
        rememberedFile_ = file_.Text();
    } else {
        OutDest.FileName = before;
    }
    if (file_.focusable()) file_.SetFocus();
}

void RunFormOutput::view() {
    act();
    showReportFile();
}

} // namespace kv
