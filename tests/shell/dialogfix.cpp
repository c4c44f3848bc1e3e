// Dialog test helpers.
#include "dialogfix.h"

#include "base/initfile.h"
#include "base/msgstore.h"
#include "base/state.h"
#include "base/tables.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/setupstore.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace kvtest {

DialogSession::DialogSession() : Session(true) {
    loadShippedDefinitions();
    useDefaultSetup();
    msgs().log.clear();
}

std::string DialogSession::folder(const std::string& rel) const {
    fs::create_directories(fs::path(start()) / rel);
    return kv::classicPath(start() + "/" + rel) + "\\";
}

void DialogSession::touch(const std::string& rel) const {
    writeFile(rel, "");
}

void DialogSession::makeFamily() {
    makeFamilyFile(*this);
}

void addPersons(const std::vector<PersonSpec>& persons) {
    using namespace kv;
    OpenFamilyFile("WRITE");
    ASSERT_EQ(RetCode, -1);
    for (const PersonSpec& p : persons) {
        EXPECT_TRUE(AppendNameRec());
        ASSERT_EQ(RetCode, -1);
        PersonBuf.Given = padTo(p.given, 30);
        PersonBuf.Surname = padTo(p.surname, 20);
        PersonBuf.Sex = padTo(p.sex, 1);
        PersonBuf.BirthYear = p.birthYear;
        PersonBuf.DeathYear = p.deathYear;
        EXPECT_TRUE(PutNameRec());
        ASSERT_EQ(RetCode, -1);
    }
    CloseFamilyFile();
}

} // namespace kvtest
