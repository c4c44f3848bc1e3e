// The printer setup store and the printer definition file: opening, loading into a fresh
// store that replaces the old one only when every setup was read, choosing a setup, writing
// the file, and start-up's loader.
#include "output/printerstore.h"

#include "base/msg.h"
#include "base/request.h"
#include "base/state.h"
#include "base/tables.h"
#include "platform/bytes.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/locatefile.h"

#include <algorithm>

namespace kv {

DefFileHdr PrtDefnHeader;
int PrinterSlots = 0;
std::vector<PrtSetup> PrinterRecs(1);
std::vector<std::string> PrinterDevices(1);
std::vector<std::string> PrinterFonts(1);
std::vector<ListLinkRec> PrinterLinks(1);
ListHdr PrinterList;
PrtSetup CurPrinter;

namespace {

int PrtFn = 0;

// The least a setup takes in the file: its record and two empty names.
constexpr int MinSetupBytes = PrtSetupLen + 2;

const bool registered = (registerStateReset([] {
                             PrtDefnHeader = DefFileHdr{};
                             PrinterSlots = 0;
                             PrinterRecs.assign(1, PrtSetup{});
                             PrinterDevices.assign(1, "");
                             PrinterFonts.assign(1, "");
                             PrinterLinks.assign(1, ListLinkRec{});
                             PrinterList = ListHdr{};
                             CurPrinter = PrtSetup{};
                             PrtFn = 0;
                         }),
                         true);

void preparePrinterList() {
    PrinterList.Name = fixed("PSETUPS", 8);
    PrinterList.KeyLabel = fixed("KEY", 4);
    PrinterList.KeyPos = 1;
    PrinterList.KeyLen = 8;
}

void createFile(const std::string& path) {
    PrtFn = freeFile();
    openFile(path, OpenMode::Binary, PrtFn, Access::ReadWrite);
    RetCode = -1;
}

// Reads every setup of the open file into a fresh store and swaps it in.
void loadStore(const DefFileHdr& h) {
    const int count = h.DirCount;
    std::vector<PrtSetup> recs(static_cast<size_t>(count) + 1);
    std::vector<std::string> devices(static_cast<size_t>(count) + 1), fonts(devices);
    std::vector<ListLinkRec> links(static_cast<size_t>(count) + 1);
    InitFreeList(links, 1, count);
    long long pos = DefFileHdrLen + 1;
    auto take = [&](int n) {
        std::string s = n > 0 ? getBytesExact(PrtFn, pos, static_cast<size_t>(n)) : "";
        pos += n;
        return s;
    };
    for (int i = 1; i <= count; ++i) {
        recs[i] = decodePrtSetup(take(PrtSetupLen));
        devices[i] = take(getU8(take(1), 0));
        fonts[i] = take(getU8(take(1), 0));
    }
    PrtDefnHeader = h;
    PrinterSlots = count;
    PrinterRecs = std::move(recs);
    PrinterDevices = std::move(devices);
    PrinterFonts = std::move(fonts);
    PrinterLinks = std::move(links);
    PrinterList.Head = 1;
    PrinterList.Tail = count;
    PrinterList.Count = count;
    PrinterList.Free = 0;
    PrinterList.Current = 0;
}

// OpenPrtDefFile; with beside, a "NEW" leaves the old file as it is and opens the new one
// beside it (besidePath), for the save to rename over the old one when it is complete.
void openPrt(const std::string& request, bool beside) {
    RetCode = 0;
    const RequestWord rq = splitRequest(request);
    const std::string& w = rq.word;
    const bool quiet = rq.quiet;
    int step = 2;
    try {
        for (;;) {
            step = 2;
            if (!quiet && !locateFile("PDF", "FILE")) break;
            const std::string path = prtFileName();
            MsgValues.FileName = fixed(path, 100);
            step = 4;
            const int err = existenceError(path);
            if (w == "NEW") {
                if (err == 0) {
                    ShowMsg("XXXXM002");
                    if (LastReply != answerKey(1)) break;
                    if (!beside) killFile(path);
                }
                step = 6;
                if (beside && fileExists(besidePath(path))) killFile(besidePath(path));
                createFile(beside ? besidePath(path) : path);
                break;
            }
            if (err != 0) {
                ShowErrMsg("XXXXM030", err, 0);
                if (!quiet && ReplyKey != 27) {
                    closeAll();
                    continue;
                }
                break;
            }
            step = 5;
            if (w != "INIT" && w != "READ" && w != "WRITE") break;
            PrtFn = freeFile();
            openFile(path, OpenMode::Binary, PrtFn,
                     w == "WRITE" ? Access::ReadWrite : Access::Read);
            DefFileHdr h = decodeDefFileHdr(getBytesExact(PrtFn, 1, DefFileHdrLen));
            MsgValues.Mvar = fixed("PDF", 50);
            // A count or default that the file cannot hold is as bad as a wrong signature.
            const bool sane =
                h.DirCount >= 1 && h.EntryCount >= 1 && h.EntryCount <= h.DirCount &&
                DefFileHdrLen + static_cast<long long>(h.DirCount) * MinSetupBytes <= lof(PrtFn);
            if (h.Signature != "PDF" || !sane) {
                ShowMsg("XXXXM085");
                break;
            }
            if (h.Status != 1) {
                if (!quiet) ShowMsg("XXXXM037");
                break;
            }
            if (w == "INIT") {
                step = 6;
                loadStore(h);
                closeFile(PrtFn);
                SelectPrtSetup("DEFAULT");
            } else {
                PrtDefnHeader = h;
                RetCode = -1;
            }
            break;
        }
    } catch (const RunError& e) {
        ShowErrMsg("XXXXM030", e.Number, step);
        RetCode = 0;
    }
    if (RetCode == -1)
        SysState.PrevPrintName = Config.PrintName;
    else
        closeAll();
}

} // namespace

std::string prtFileName() {
    return BaseDir + rtrim(Config.PrintName) + ".PDF";
}

int prtFileNo() {
    return PrtFn;
}

void OpenPrtDefFile(const std::string& request) {
    openPrt(request, false);
}

void SelectPrtSetup(const std::string& name) {
    RetCode = 0;
    Found = 0;
    MsgValues.Mvar = fixed(name, 50);
    int slot = 0;
    const int size = static_cast<int>(PrinterRecs.size());
    if (rtrim(name) == "DEFAULT") {
        const int d = PrtDefnHeader.EntryCount;
        if (d >= 1 && d <= PrinterSlots && d < size) slot = d;
    } else {
        const std::string padded = padTo(name, 15);
        int s = PrinterList.Head;
        for (int steps = 0;
             s > 0 && s < size && s < static_cast<int>(PrinterLinks.size()) && steps < size;
             ++steps, s = PrinterLinks[s].Next) {
            if (PrinterRecs[s].Name == padded) {
                slot = s;
                Found = -1;
                break;
            }
        }
    }
    if (slot == 0) {
        ShowMsg("XXXXM026");
        return;
    }
    SysState.PrinterIndex = slot;
    CurPrinter = PrinterRecs[slot];
    RetCode = -1;
}

void savePrinterSetups(const std::string& request) {
    RetCode = 0;
    // The setups along the list, in name order as the setup form lists them.
    std::vector<int> order;
    const int size = static_cast<int>(PrinterRecs.size());
    for (int s = PrinterList.Head, steps = 0;
         s > 0 && s < size && s < static_cast<int>(PrinterLinks.size()) && steps < size;
         s = PrinterLinks[s].Next, ++steps)
        order.push_back(s);
    std::stable_sort(order.begin(), order.end(), [](int a, int b) {
        return ucase(PrinterRecs[a].Name) < ucase(PrinterRecs[b].Name);
    });
    auto nameBytes = [](const std::string& n) {
        std::string s = left(n, 255);
        return chr(static_cast<int>(s.size())) + s;
    };
    long long total = DefFileHdrLen;
    for (int s : order)
        total +=
            PrtSetupLen + nameBytes(PrinterDevices[s]).size() + nameBytes(PrinterFonts[s]).size();
    // The file's length field is 16-bit.
    if (total > 32767) {
        ShowMsg("The printer setups are too many for one printer definition file. Delete some and "
                "save again.");
        return;
    }
    const int defaultSlot = PrtDefnHeader.EntryCount;
    openPrt(request, true);
    if (RetCode != -1) return;
    const std::string path = prtFileName();
    int step = 3;
    try {
        DefFileHdr h;
        h.Signature = "PDF";
        h.Status = 1;
        h.DirCount = 0;
        h.EntryCount = 1;
        h.FileLen = 0;
        putBytes(PrtFn, 1, encodeDefFileHdr(h));
        step = 4;
        long long pos = DefFileHdrLen + 1;
        for (int s : order) {
            h.DirCount += 1;
            if (s == defaultSlot) h.EntryCount = h.DirCount;
            std::string bytes = encodePrtSetup(PrinterRecs[s]) + nameBytes(PrinterDevices[s]) +
                                nameBytes(PrinterFonts[s]);
            putBytes(PrtFn, pos, bytes);
            pos += static_cast<long long>(bytes.size());
        }
        step = 5;
        h.FileLen = static_cast<int>(pos - 1);
        putBytes(PrtFn, 1, encodeDefFileHdr(h));
        closeAll();
        // One rename over the old file: it is never missing or half written.
        replaceFile(besidePath(path), path);
    } catch (const RunError& e) {
        ShowErrMsg("XXXXM030", e.Number, step);
        closeAll();
        RetCode = 0;
        try {
            if (fileExists(besidePath(path))) killFile(besidePath(path));
        } catch (const RunError&) {
            // Written over by the next save.
        }
        return;
    }
    const std::string current = CurPrinter.Name;
    OpenPrtDefFile("INITQ");
    if (RetCode == -1) SelectPrtSetup(current);
}

void installDefaultPrinter() {
    PrtDefnHeader = DefFileHdr{};
    PrtDefnHeader.Signature = "XXX";
    PrtDefnHeader.Status = 255;
    PrtDefnHeader.DirCount = 1;
    PrtDefnHeader.EntryCount = 1;
    PrtDefnHeader.FileLen = 0;
    PrtSetup p;
    p.Name = padTo("QRKINIT", 15);
    p.Description = padTo("QRK Default Values", 50);
    p.Dest = "SCRN:";
    applySymbolPreset(p, "TYPEWRIT");
    p.FontSize = 10;
    p.FontStyle = 0;
    p.PaperWidth = 850;
    p.PaperLength = 1100;
    p.TopMargin = 75;
    p.BottomMargin = 50;
    p.InsideMargin = 70;
    p.OutsideMargin = 50;
    p.Options = PrtSingleSide | PrtFormFeed;
    PrinterSlots = 1;
    PrinterRecs.assign(2, PrtSetup{});
    PrinterRecs[1] = p;
    PrinterDevices.assign(2, "");
    PrinterFonts.assign(2, "");
    PrinterFonts[1] = "MS LineDraw";
    PrinterLinks.assign(2, ListLinkRec{});
    preparePrinterList();
    PrinterList.Head = PrinterList.Tail = 1;
    PrinterList.Free = 0;
    PrinterList.Count = 1;
    PrinterList.Current = 0;
    SysState.PrinterIndex = 1;
    CurPrinter = p;
}

void LoadPrinterSetups() {
    RetCode = 0;
    preparePrinterList();
    for (;;) {
        DefFileHdr h;
        bool readable = true;
        try {
            const std::string path = prtFileName();
            int fn = freeFile();
            openFile(path, OpenMode::Input, fn, Access::Read);
            closeFile(fn);
            openFile(path, OpenMode::Binary, fn, Access::Read);
            h = decodeDefFileHdr(getBytesExact(fn, 1, DefFileHdrLen));
            closeFile(fn);
        } catch (const RunError&) {
            readable = false;
        }
        if (readable) {
            if (h.Signature == "PDF" && h.Status == 1) {
                OpenPrtDefFile("INITQ");
                // A file whose setups cannot be read leaves no setup to print with.
                if (RetCode != -1) installDefaultPrinter();
            } else {
                installDefaultPrinter();
            }
            RetCode = -1;
            break;
        }
        const std::string cfg = padTo(Config.PrintName, 8), prev = padTo(SysState.PrevPrintName, 8);
        if (cfg != prev) {
            Config.PrintName = prev;
        } else if (cfg != padTo("QRKWPRNT", 8)) {
            Config.PrintName = SysState.PrevPrintName = padTo("QRKWPRNT", 8);
        } else {
            installDefaultPrinter();
            RetCode = -1;
            break;
        }
    }
    closeAll();
}

} // namespace kv
