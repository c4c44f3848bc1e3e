// The pointer work files QK$PTR1 and QK$PTR2: record layouts, creation and deletion.
#include "exchange/gedptr.h"

#include "base/msg.h"
#include "base/state.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "store/setupstore.h"

namespace kv {

namespace {

std::string personPath() {
    return WorkPath + "QK$PTR1";
}
std::string familyPath() {
    return WorkPath + "QK$PTR2";
}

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

void OpenPtrFiles(const std::string& request) {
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
    return decodeGedPersonLinks(getRecord(PtrPersonFileNo, n));
}

void putPersonLinks(int n, const GedPersonLinks& r) {
    putRecord(PtrPersonFileNo, n, encodeGedPersonLinks(r));
}

GedFamilyLinks getFamilyLinks(int f) {
    return decodeGedFamilyLinks(getRecord(PtrFamilyFileNo, f));
}

void putFamilyLinks(int f, const GedFamilyLinks& r) {
    putRecord(PtrFamilyFileNo, f, encodeGedFamilyLinks(r));
}

} // namespace kv
