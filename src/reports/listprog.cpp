// The list program's entry: the run form with its setups, and the dispatch of "PRINT".
#include "reports/listprog.h"

#include "base/msg.h"
#include "base/program.h"
#include "base/state.h"
#include "output/frmQRKWRPgm.h"
#include "output/optvalues.h"
#include "output/reportout.h"
#include "platform/text.h"
#include "reports/famsummary.h"
#include "reports/reportblocks.h"
#include "store/indexfile.h"
#include "store/selectfile.h"

namespace kv {

int ListSelMask = 3;
std::vector<int> ListColumns(1, 0);
std::vector<int> ListColumnStarts(1, 0);
std::vector<int> ListColumnGaps(1, 0);

namespace {

const bool registered = (registerStateReset([] {
                             ListSelMask = 3;
                             ListColumns.assign(1, 0);
                             ListColumnStarts.assign(1, 0);
                             ListColumnGaps.assign(1, 0);
                         }),
                         true);

} // namespace

BlockState ListBlocks{BlockProgram::List};

void RunListProgram(const std::string& request) {
    const std::string code = padTo(ReportCode, 4);
    if (request != "PRINT") {
        SetProgram("QRKLIST");
        frmQRKWRPgm.Load();
        frmQRKWRPgm->RPSetup.Clear();
        if (code == "FSUM") {
            frmQRKWRPgm->RPSetup.AddItem("FSUM");
        } else {
            for (const char* c : {"LIST", "INDX", "ISUM", "YSUM"})
                frmQRKWRPgm->RPSetup.AddItem(c);
        }
        frmQRKWRPgm->RPSetup_Click();
        frmQRKWRPgm.Show();
        return;
    }
    if (code == "FSUM") {
        PrintFamilySummary();
        return;
    }
    if (SelCount == 0) {
        ShowMsg("LISTM005");
        return;
    }
    if (code == "INDX" || code == "ISUM") SysState.SortStats = rptOption("STAT") == 1 ? -1 : 0;
    LineBuf = space(512);
    ListColumns.assign(1, 0);
    ListColumnStarts.assign(1, 0);
    OrderList.assign(1, 0);
    ListBlocks = BlockState{BlockProgram::List};
    resetFamilyStack(ListBlocks);
    ListSelMask = 3;
    if (code == "LIST")
        PrintListReport();
    else if (code == "INDX")
        PrintIndexReport();
    else
        PrintListSummary();
}

} // namespace kv
