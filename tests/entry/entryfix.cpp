// Data entry test helpers.
#include "entryfix.h"

#include "base/initfile.h"
#include "base/msghost.h"
#include "base/msgstore.h"
#include "base/state.h"
#include "base/tables.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/chains.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/recno.h"
#include "store/setupstore.h"
#include "store/stampclock.h"

#include <gtest/gtest.h>

namespace kvtest {

using namespace kv;

EntrySession::EntrySession(bool longPlaces, bool longAddresses) : Session(true) {
    loadShippedDefinitions();
    useDefaultSetup();
    makeFamilyFile(*this, longPlaces, longAddresses);
    OpenFamilyFile("WRITE");
    EXPECT_EQ(RetCode, -1);
    msgs().log.clear();
}

void EntrySession::reopen() {
    CloseFamilyFile();
    OpenFamilyFile("WRITE");
    ASSERT_EQ(RetCode, -1);
    msgs().log.clear();
}

std::vector<int> childChain(int parent) {
    std::vector<int> out;
    GetNameRec(parent);
    if (RetCode != -1) return out;
    int cur = PersonBuf.FirstChild;
    while (cur > 0 && out.size() < 100) {
        out.push_back(cur);
        GetNameRec(cur);
        if (RetCode != -1) break;
        cur = PersonBuf.Father == parent ? PersonBuf.NextFatherChild : PersonBuf.NextMotherChild;
    }
    return out;
}

std::vector<int> familyChain(int person) {
    std::vector<int> out;
    GetNameRec(person);
    if (RetCode != -1) return out;
    int cur = PersonBuf.FirstFamily;
    while (cur != 0 && out.size() < 100) {
        out.push_back(RecNoToLong(cur));
        GetMiscRec(cur);
        if (RetCode != -1) break;
        cur = FamilyBuf.Partner1 == person   ? FamilyBuf.Partner1Next
              : FamilyBuf.Partner2 == person ? FamilyBuf.Partner2Next
                                             : 0;
    }
    return out;
}

int fatherOf(int id) {
    GetNameRec(id);
    return PersonBuf.Father;
}

int motherOf(int id) {
    GetNameRec(id);
    return PersonBuf.Mother;
}

} // namespace kvtest
