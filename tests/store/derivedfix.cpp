// Family file helpers of the derived-file tests.
#include "derivedfix.h"

#include "base/state.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"

#include <gtest/gtest.h>

namespace kvtest {

void openFamilyWith(StoreSession& s, int persons) {
    s.useDefaultSetup();
    s.makeFamily();
    kv::OpenFamilyFile("WRITE");
    ASSERT_EQ(kv::RetCode, -1);
    for (int i = 0; i < persons; ++i) {
        EXPECT_TRUE(kv::AppendNameRec());
        ASSERT_EQ(kv::RetCode, -1);
    }
    s.msgs().log.clear();
}

int addPerson(const std::string& given, const std::string& surname, const std::string& sex) {
    EXPECT_TRUE(kv::AppendNameRec());
    EXPECT_EQ(kv::RetCode, -1);
    kv::PersonBuf.Given = kv::padTo(given, 30);
    kv::PersonBuf.Surname = kv::padTo(surname, 20);
    kv::PersonBuf.Sex = kv::padTo(sex, 1);
    EXPECT_TRUE(kv::PutNameRec());
    EXPECT_EQ(kv::RetCode, -1);
    return kv::PersonBuf.Id;
}

int addMisc(int kind, const std::function<void()>& fill) {
    kv::MiscRecId.Kind = std::string(1, static_cast<char>(kind));
    kv::GetMiscRec(0);
    EXPECT_EQ(kv::RetCode, -1);
    fill();
    EXPECT_TRUE(kv::PutMiscRec());
    EXPECT_EQ(kv::RetCode, -1);
    return kv::MiscRecId.Id;
}

} // namespace kvtest
