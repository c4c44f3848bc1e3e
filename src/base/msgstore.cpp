// Message store: the group directory encoder, the group list of section GROUPS, loading
// groups from the message file into the list store, lookup and freeing.
#include "base/msgstore.h"

#include "base/msg.h"
#include "base/state.h"
#include "platform/bytes.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"

namespace kv {

int GroupCount = 0;
std::vector<MsgGroup> MsgGroups(1);
int MsgSlots = 0;
std::vector<std::string> MsgTexts(1);
std::vector<ListLinkRec> MsgLinks(1);
int MsgFree = 0;
DefFileHdr MsgFileHdr;

namespace {

int MsgFn = 0;

struct ResetMsgStore {
    ResetMsgStore() {
        registerStateReset([] {
            GroupCount = 0;
            MsgGroups.assign(1, MsgGroup{});
            MsgSlots = 0;
            MsgTexts.assign(1, "");
            MsgLinks.assign(1, ListLinkRec{});
            MsgFree = 0;
            MsgFileHdr = DefFileHdr{};
            MsgFn = 0;
        });
    }
} resetMsgStore;

// A directory entry or message that does not fit the file: refused like a wrong signature.
struct BadMsgFile {};

const DefFileKind MdfKind{"MDF", MsgDirRecLen, "XXXXM085", "XXXXM036"};

bool validSlot(int s) {
    return s > 0 && s <= MsgSlots && s < static_cast<int>(MsgLinks.size());
}

// Puts a group's chain in front of the free chain, whether or not it finished loading.
void freeChain(MsgGroup& g) {
    if (g.Head != 0 && validSlot(g.Head) && validSlot(g.Tail)) {
        int s = g.Head;
        for (int steps = 0; validSlot(s) && steps <= MsgSlots; ++steps) {
            MsgTexts[s].clear();
            if (s == g.Tail) break;
            s = MsgLinks[s].Next;
        }
        MsgLinks[g.Tail].Next = MsgFree;
        if (validSlot(MsgFree)) MsgLinks[MsgFree].Prev = g.Tail;
        MsgLinks[g.Head].Prev = 0;
        MsgFree = g.Head;
    }
    g.Head = g.Tail = 0;
    g.Loaded = 0;
}

// Adds n slots to the store and makes them the free chain.
void growStore(int n) {
    int first = MsgSlots + 1;
    MsgSlots += n;
    MsgTexts.resize(static_cast<size_t>(MsgSlots) + 1);
    MsgLinks.resize(static_cast<size_t>(MsgSlots) + 1);
    InitFreeList(MsgLinks, first, MsgSlots);
    MsgFree = first;
}

void checkDirEntry(const MsgDirRec& d) {
    const long long len = lof(MsgFn);
    if (d.Count < 0 || d.DataPos < 0) throw BadMsgFile{};
    if (d.DataPos > 0 && (d.DataPos <= DefFileHdrLen || d.DataPos > len + (d.Count == 0 ? 1 : 0)))
        throw BadMsgFile{};
    // Each message takes at least its length byte.
    if (d.DataPos > 0 && d.Count > len - d.DataPos + 1) throw BadMsgFile{};
}

// Loads group g from the open (or reopened) file; false when the file could not be opened.
bool loadGroup(int g, int& step) {
    RetCode = -1;
    MsgGroup& grp = MsgGroups[g];
    if (grp.Loaded != 0 || grp.DataPos == 0) return true;
    if (MsgFn == 0) {
        OpenMsgFile("READ");
        if (RetCode != -1) return false;
    }
    step = 71;
    MsgDirRec d = decodeMsgDirRec(getBytesExact(MsgFn, grp.DirPos, MsgDirRecLen));
    checkDirEntry(d);
    grp.Count = d.Count;
    grp.DataPos = d.DataPos;
    if (grp.DataPos == 0) return true;
    step = 72;
    seekTo(MsgFn, grp.DataPos);
    int prev = 0;
    for (int i = 0; i < grp.Count; ++i) {
        if (MsgFree == 0) growStore(grp.Count - i);
        int s = MsgFree;
        MsgFree = MsgLinks[s].Next;
        if (validSlot(MsgFree))
            MsgLinks[MsgFree].Prev = 0;
        else
            MsgFree = 0;
        if (prev == 0) {
            grp.Head = s;
            MsgLinks[s].Prev = -g;
        } else {
            MsgLinks[s].Prev = prev;
            MsgLinks[prev].Next = s;
        }
        MsgLinks[s].Next = 0;
        grp.Tail = s; // kept current so a failure part-way can free what was read
        int n = getU8(getBytesExact(MsgFn, 0, 1), 0);
        MsgTexts[s] = n > 0 ? getBytesExact(MsgFn, 0, static_cast<size_t>(n)) : std::string();
        prev = s;
    }
    grp.Loaded = -1;
    return true;
}

} // namespace

MsgDirRec decodeMsgDirRec(const std::string& b) {
    return decodeRecord(MsgDirRecLayout, b);
}

std::string encodeMsgDirRec(const MsgDirRec& d) {
    return encodeRecord(MsgDirRecLayout, d);
}

void setMsgGroups(const std::vector<std::string>& codes) {
    GroupCount = static_cast<int>(codes.size());
    MsgGroups.assign(codes.size() + 1, MsgGroup{});
    for (size_t i = 0; i < codes.size(); ++i)
        MsgGroups[i + 1].Code = padTo(codes[i], 4);
}

int findGroup(const std::string& code) {
    std::string c = padTo(code, 4);
    for (int g = 1; g <= GroupCount && g < static_cast<int>(MsgGroups.size()); ++g)
        if (MsgGroups[g].Code == c) return g;
    return 0;
}

int msgFileNo() {
    return MsgFn;
}

void OpenMsgFile(const std::string&) {
    if (openDefFile(BaseDir + Config.MdfPrefix + "MSGS.MDF", MdfKind, MsgFn, MsgFileHdr))
        SysState.MdfPrefix = Config.MdfPrefix;
    else
        MsgFn = 0;
}

void LoadMsgs(const std::string& request) {
    int slot = 0;
    LoadMsgs(request, slot);
}

void LoadMsgs(const std::string& request, int& groupSlot) {
    const bool all = request == "ALL";
    const bool initial = request == "INITIAL";
    const bool byCode = !all && !initial;
    const std::string code = padTo(request, 4);
    MsgValues.FileName = fixed(Config.MdfPrefix + "MSGS.MDF", 100);
    std::string loading = code;
    int step = 0;
    MsgFn = 0; // the file is opened afresh by this load
    try {
        const bool reread = !(byCode && Config.MdfPrefix == SysState.MdfPrefix);
        if (reread) {
            LoadAll = all ? -1 : initial ? SysState.LoadAllAtStart : 0;
            step = 3;
            OpenMsgFile("READ");
            if (RetCode != -1) {
                closeAll();
                return;
            }
            step = 4;
            for (int g = 1; g <= GroupCount; ++g) {
                MsgGroup& grp = MsgGroups[g];
                grp.Flags = grp.Loaded = grp.DirPos = grp.Count = grp.Head = grp.Tail = 0;
                grp.DataPos = 0;
            }
            MsgSlots = LoadAll != 0 ? MsgFileHdr.EntryCount : 0;
            MsgTexts.assign(static_cast<size_t>(MsgSlots) + 1, std::string());
            MsgLinks.assign(static_cast<size_t>(MsgSlots) + 1, ListLinkRec{});
            InitFreeList(MsgLinks, 1, MsgSlots);
            MsgFree = MsgSlots > 0 ? 1 : 0;
            step = 5;
            for (int i = 0; i < MsgFileHdr.DirCount; ++i) {
                const int pos = DefFileHdrLen + 1 + i * MsgDirRecLen;
                MsgDirRec d = decodeMsgDirRec(getBytesExact(MsgFn, pos, MsgDirRecLen));
                int g = findGroup(d.Code);
                if (g == 0) continue;
                checkDirEntry(d);
                MsgGroup& grp = MsgGroups[g];
                grp.DirPos = pos;
                grp.Flags = d.Flags;
                grp.Count = d.Count;
                grp.DataPos = d.DataPos;
                grp.Head = grp.Tail = 0;
            }
            SysState.MdfPrefix = Config.MdfPrefix;
        }
        step = 6;
        if (reread && LoadAll != 0) {
            for (int g = 1; g <= GroupCount; ++g) {
                loading = MsgGroups[g].Code;
                if (!loadGroup(g, step)) break;
            }
        } else {
            std::vector<std::string> passes;
            const std::string progGroup = mid(SysState.Program, 4, 4);
            if (initial || reread) passes = {"XXXX", padTo(progGroup, 4)};
            if (byCode) passes.push_back(code);
            for (size_t p = 0; p < passes.size(); ++p) {
                RetCode = 0;
                loading = passes[p];
                int g = findGroup(passes[p]);
                if (g == 0) {
                    MsgValues.Mvar = fixed(passes[p], 50);
                    ShowMsg("XXXXM024");
                    continue;
                }
                if (byCode && p + 1 == passes.size()) groupSlot = g;
                if (!loadGroup(g, step)) break;
                if (LoadAll != 0) {
                    for (int h = g + 1; h <= GroupCount; ++h) {
                        loading = MsgGroups[h].Code;
                        if (!loadGroup(h, step)) break;
                    }
                    if (RetCode != -1) break;
                }
            }
        }
    } catch (const RunError& e) {
        MsgValues.Mvar = fixed(loading, 50);
        MsgValues.Nvar1 = e.Number;
        MsgValues.Nvar2 = step;
        ShowMsg("XXXXM078");
        RetCode = 0;
        if (LoadAll != -1) {
            int g = findGroup(loading);
            if (g != 0) freeChain(MsgGroups[g]);
        }
    } catch (const BadMsgFile&) {
        // The next load reads the directory again rather than trust this one.
        SysState.MdfPrefix = "   ";
        MsgValues.Mvar = fixed("MDF", 50);
        ShowMsg("XXXXM085");
        RetCode = 0;
        int g = findGroup(loading);
        if (g != 0 && LoadAll != -1) freeChain(MsgGroups[g]);
    }
    closeAll();
    MsgFn = 0;
}

int FindMsg(const std::string& code) {
    Found = 0;
    int g = findGroup(left(code, 4));
    if (g == 0) return 0;
    std::string id = padTo(mid(code, 5, 4), 4);
    int s = MsgGroups[g].Head;
    // A chain never has more links than the store has slots; a longer walk is a loop.
    for (int steps = 0; validSlot(s) && steps <= MsgSlots; ++steps) {
        if (left(MsgTexts[s], 4) == id) {
            Found = -1;
            return s;
        }
        s = MsgLinks[s].Next;
    }
    return 0;
}

void FreeMsgs(const std::string& request) {
    RetCode = -1;
    if (request == "ALL") {
        for (int g = 1; g <= GroupCount; ++g)
            if (MsgGroups[g].Loaded != 0)
                freeChain(MsgGroups[g]);
            else
                MsgGroups[g].Loaded = 0;
        return;
    }
    int g = findGroup(request);
    if (g == 0) return;
    if (MsgGroups[g].Loaded != 0) freeChain(MsgGroups[g]);
}

} // namespace kv
