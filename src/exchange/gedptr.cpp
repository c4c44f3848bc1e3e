// The pointer work files QK$PTR1 and QK$PTR2: record layouts, creation and deletion.
#include "exchange/gedptr.h"

#include "base/msg.h"
#include "base/state.h"
#include "platform/bytes.h"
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
    GedPersonLinks r;
    r.PersonId = getI16(b, 0);
    r.Father = getI16(b, 2);
    r.Mother = getI16(b, 4);
    r.FirstChild = getI16(b, 6);
    r.NextByFather = getI16(b, 8);
    r.NextByMother = getI16(b, 10);
    r.FamilyHead = getI16(b, 12);
    r.ChildOf = getI16(b, 14);
    r.Marks = getI16(b, 16);
    r.Sex = b.size() > 18 ? b.substr(18, 1) : " ";
    r.Qualifier = b.size() > 19 ? b.substr(19, 1) : std::string(1, '\0');
    return r;
}

std::string encodeGedPersonLinks(const GedPersonLinks& r) {
    std::string b(GedPersonLinksLen, '\0');
    putI16(b, 0, r.PersonId);
    putI16(b, 2, r.Father);
    putI16(b, 4, r.Mother);
    putI16(b, 6, r.FirstChild);
    putI16(b, 8, r.NextByFather);
    putI16(b, 10, r.NextByMother);
    putI16(b, 12, r.FamilyHead);
    putI16(b, 14, r.ChildOf);
    putI16(b, 16, r.Marks);
    b[18] = r.Sex.empty() ? ' ' : r.Sex[0];
    b[19] = r.Qualifier.empty() ? '\0' : r.Qualifier[0];
    return b;
}

GedFamilyLinks decodeGedFamilyLinks(const std::string& b) {
    GedFamilyLinks r;
    r.MarriageRec = getI16(b, 0);
    r.Husband = getI16(b, 2);
    r.Wife = getI16(b, 4);
    r.HusbandNext = getI16(b, 6);
    r.WifeNext = getI16(b, 8);
    r.FirstChild = getI16(b, 10);
    r.Marks = getI16(b, 12);
    return r;
}

std::string encodeGedFamilyLinks(const GedFamilyLinks& r) {
    std::string b(GedFamilyLinksLen, '\0');
    putI16(b, 0, r.MarriageRec);
    putI16(b, 2, r.Husband);
    putI16(b, 4, r.Wife);
    putI16(b, 6, r.HusbandNext);
    putI16(b, 8, r.WifeNext);
    putI16(b, 10, r.FirstChild);
    putI16(b, 12, r.Marks);
    return b;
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
