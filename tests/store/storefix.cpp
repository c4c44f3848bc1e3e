// Store test helpers.
#include "storefix.h"

#include "base/initfile.h"
#include "base/msghost.h"
#include "base/msgstore.h"
#include "base/state.h"
#include "base/tables.h"
#include "platform/files.h"
#include "store/familyfile.h"
#include "store/setupstore.h"
#include "store/stampclock.h"

#include <gtest/gtest.h>

namespace kvtest {

StoreSession::StoreSession() : Session(true) {
    loadShippedDefinitions();
    msgs().log.clear();
}

void StoreSession::useDefaultSetup() {
    kvtest::useDefaultSetup();
}

void StoreSession::makeFamily(bool longPlaces, bool longAddresses) {
    makeFamilyFile(*this, longPlaces, longAddresses);
}

void setStampLater() {
    kv::setStampClock([] { return kv::DayStamp{TodayYear, TodayMD, NowHM + 1}; });
}

int rawU16(const std::string& b, size_t off) {
    return static_cast<unsigned char>(b.at(off)) | (static_cast<unsigned char>(b.at(off + 1)) << 8);
}

int rawI16(const std::string& b, size_t off) {
    int v = rawU16(b, off);
    return v >= 0x8000 ? v - 0x10000 : v;
}

std::string rawLE16(int v) {
    std::string s(2, '\0');
    s[0] = static_cast<char>(v & 0xFF);
    s[1] = static_cast<char>((v >> 8) & 0xFF);
    return s;
}

void patchFile(Session& s, const std::string& name, size_t off, const std::string& bytes) {
    std::string b = s.readFile(name);
    if (b.size() < off + bytes.size()) b.resize(off + bytes.size(), '\0');
    b.replace(off, bytes.size(), bytes);
    s.writeFile(name, b);
}

} // namespace kvtest
