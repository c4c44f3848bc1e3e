// The pointer work files QK$PTR1 and QK$PTR2: record layouts, creation and deletion.
#include "exchange/gedptr.h"

#include "base/msg.h"
#include "base/state.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "store/setupstore.h"

#include <utility>
#include <vector>

namespace kv {

namespace {

std::string personPath() {
    return WorkPath + "QK$PTR1";
}
std::string familyPath() {
    return WorkPath + "QK$PTR2";
}

// The records read or written in this run, decoded, by number (as a read gives them back).
template <class Rec> struct Kept {
    std::vector<Rec> recs;
    std::vector<char> known;

    const Rec* find(int n) const {
        const auto i = static_cast<size_t>(n);
        return n > 0 && i < known.size() && known[i] ? &recs[i] : nullptr;
    }
    const Rec& keep(int n, Rec r) {
        const auto i = static_cast<size_t>(n);
        if (i >= known.size()) {
            recs.resize(i + 1 + i / 2);
            known.resize(recs.size(), 0);
        }
        known[i] = 1;
        return recs[i] = std::move(r);
    }
    void forget(int n) {
        if (n > 0 && static_cast<size_t>(n) < known.size()) known[static_cast<size_t>(n)] = 0;
    }
    void clear() {
        recs.clear();
        known.clear();
    }
};
Kept<GedPersonLinks> keptPersons;
Kept<GedFamilyLinks> keptFamilies;

void deleteQuietly(const std::string& path) {
    try {
        if (existenceError(path) == 0) killFile(path);
    } catch (const RunError&) {
    }
}

} // namespace

GedPersonLinks decodeGedPersonLinks(const std::string& b) {
    return decodeRecord(GedPersonLinksLayout, b);
}

std::string encodeGedPersonLinks(const GedPersonLinks& r) {
    return encodeRecord(GedPersonLinksLayout, r);
}

GedFamilyLinks decodeGedFamilyLinks(const std::string& b) {
    return decodeRecord(GedFamilyLinksLayout, b);
}

std::string encodeGedFamilyLinks(const GedFamilyLinks& r) {
    return encodeRecord(GedFamilyLinksLayout, r);
}

void ForgetPtrRecords() {
    keptPersons.clear();
    keptFamilies.clear();
}

void OpenPtrFiles(const std::string& request) {
    ForgetPtrRecords();
    if (request == "DELETE") {
        deleteQuietly(personPath());
        deleteQuietly(familyPath());
        return;
    }
    if (request != "OPEN") return;
    for (;;) {
        RetCode = 0;
        // A file left open by a failed try is closed first, so it can be deleted and opened.
        if (isOpen(PtrPersonFileNo)) closeFile(PtrPersonFileNo);
        if (isOpen(PtrFamilyFileNo)) closeFile(PtrFamilyFileNo);
        deleteQuietly(personPath());
        deleteQuietly(familyPath());
        try {
            MsgValues.Mvar = fixed(personPath(), 50);
            MsgValues.FileName = fixed(personPath(), 100);
            openFile(personPath(), OpenMode::Random, PtrPersonFileNo, Access::ReadWrite,
                     GedPersonLinksLen);
            MsgValues.Mvar = fixed(familyPath(), 50);
            MsgValues.FileName = fixed(familyPath(), 100);
            openFile(familyPath(), OpenMode::Random, PtrFamilyFileNo, Access::ReadWrite,
                     GedFamilyLinksLen);
            // Work files of one run, read and written record by record: held in memory.
            bufferFile(PtrPersonFileNo);
            bufferFile(PtrFamilyFileNo);
            RetCode = -1;
            return;
        } catch (const RunError& e) {
            ShowErrMsg("XXXXM030", e.Number, 3);
            if (ReplyKey == 27) {
                if (isOpen(PtrPersonFileNo)) closeFile(PtrPersonFileNo);
                RetCode = 0;
                return;
            }
        }
    }
}

GedPersonLinks getPersonLinks(int n) {
    if (const GedPersonLinks* k = keptPersons.find(n)) return *k;
    GedPersonLinks r = decodeGedPersonLinks(getRecord(PtrPersonFileNo, n));
    return n > 0 ? keptPersons.keep(n, std::move(r)) : r;
}

void putPersonLinks(int n, const GedPersonLinks& r) {
    const std::string b = encodeGedPersonLinks(r);
    keptPersons.forget(n); // a failed write keeps nothing of it
    putRecord(PtrPersonFileNo, n, b);
    if (n > 0) keptPersons.keep(n, decodeGedPersonLinks(b));
}

GedFamilyLinks getFamilyLinks(int f) {
    if (const GedFamilyLinks* k = keptFamilies.find(f)) return *k;
    GedFamilyLinks r = decodeGedFamilyLinks(getRecord(PtrFamilyFileNo, f));
    return f > 0 ? keptFamilies.keep(f, std::move(r)) : r;
}

void putFamilyLinks(int f, const GedFamilyLinks& r) {
    const std::string b = encodeGedFamilyLinks(r);
    keptFamilies.forget(f);
    putRecord(PtrFamilyFileNo, f, b);
    if (f > 0) keptFamilies.keep(f, decodeGedFamilyLinks(b));
}

} // namespace kv
