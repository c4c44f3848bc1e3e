// The report viewer frmQRKWView: shows a report file page by page from an index of where
// its lines and pages begin, shifted by a column offset, with the file's statistics, and
// prints all, one or a range of its pages on the printer in the printer setup's font.
#pragma once

#include "output/viewindex.h"
#include "platform/forms/forms.h"
#include "platform/forms/grid.h"
#include "platform/forms/scrollbar.h"

#include <string>

namespace kv {

namespace forms {

class frmQRKWView : public Form {
  public:
    frmQRKWView();
    // Opens, indexes and shows the report file named by OutDest in the current setup's
    // report folder. On failure the viewer closes with RetCode 0 and ReplyKey 27.
    void ReportFIL();
    // Indexes the open file.
    void IndexReportFile(int fileNo);
    // Shows page n from the current column offset.
    void ShowReportPage(int n);

    TextBox boxTEXT{*this, "boxTEXT"};
    CommandButton cmdPRINT{*this, "cmdPRINT"};
    ComboBox cboPrintWhat{*this, "cboPrintWhat"};
    TextBox fromPage{*this, "fromPage"};
    TextBox toPage{*this, "toPage"};
    ComboBox cboFONT{*this, "cboFONT"};
    CommandButton cmdSYMBOLS{*this, "cmdSYMBOLS"};
    ComboBox cboFontSize{*this, "cboFontSize"};
    CommandButton cmdSTYLE{*this, "cmdSTYLE"};
    CommandButton cmdPRINTER{*this, "cmdPRINTER"};
    TextBox PrinterName{*this, "PrinterName"};
    CommandButton cmdCANCEL{*this, "cmdCANCEL"};
    Label ViewFileStats{*this, "ViewFileStats"};
    TextBox PageOffset{*this, "PageOffset"};
    ScrollBar OffsetScroll{*this, "OffsetScroll"};
    TextBox PageNumber{*this, "PageNumber"};
    ScrollBar PageScroll{*this, "PageScroll"};
    TextBox LineNumber{*this, "LineNumber"};
    Grid Grid1{*this, "Grid1"};

    // The index of the file on view, and where the view stands.
    const ViewIndex& index() const { return index_; }
    const std::string& filePath() const { return path_; }
    int currentPage() const { return currentPage_; }
    int columnOffset() const { return offset_; }

  private:
    void Form_Load();
    void Form_Resize();
    void Form_Unload(int& Cancel);
    void cmdPRINT_Click();
    void cboPrintWhat_Click();
    void fromPage_GotFocus();
    void fromPage_LostFocus();
    void toPage_GotFocus();
    void toPage_LostFocus();
    void cboFONT_Click();
    void cboFontSize_Click();
    void cmdSTYLE_Click();
    void cmdSYMBOLS_Click();
    void cmdPRINTER_Click();
    void cmdCANCEL_Click();
    void Grid1_Click();
    void PageNumber_GotFocus();
    void PageNumber_LostFocus();
    void PageNumber_KeyPress(int& KeyAscii);
    void PageOffset_GotFocus();
    void PageOffset_LostFocus();
    void PageOffset_KeyPress(int& KeyAscii);
    void PageScroll_Change();
    void OffsetScroll_Change();

    void fillFontList();
    void setSizeList();
    void takePrinterFont();
    void goToTypedPage();
    void takeTypedOffset();
    void buttonsAreDialogKeys(bool on);
    // Keys other than digits in the page and offset boxes are refused.
    static void digitsOnly(int& KeyAscii);

    ViewIndex index_;
    std::string path_;
    int currentPage_ = 0;
    int offset_ = 0;
    int styleStep_ = 0;
    bool filling_ = false;
};

} // namespace forms

extern FormRef<forms::frmQRKWView> frmQRKWView;

// Shows the report file named by OutDest in the viewer (its ReportFIL).
void showReportFile();

} // namespace kv
