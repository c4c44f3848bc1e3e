// The GEDCOM export's test family and the run of an export as a user drives it.
#include "gedfix.h"

#include "base/initfile.h"
#include "base/mainstate.h"
#include "base/msgstore.h"
#include "base/programentry.h"
#include "base/state.h"
#include "dialogs/frmQRKWFile.h"
#include "dialogs/frmQRKWMsgD.h"
#include "output/frmQRKWUPgm.h"
#include "output/printerstore.h"
#include "output/rptdefs.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/text.h"
#include "store/chains.h"
#include "store/commenttext.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/selectfile.h"
#include "store/setupstore.h"
#include "support/familyfix.h"
#include "support/shipped.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace kvtest {

using namespace kv;

namespace {

struct Born {
    int year, md, hm;
};

int addPerson(const std::string& given, const std::string& surname, const std::string& sex,
              Born birth, int father, int mother, int qualifier = 0) {
    EXPECT_TRUE(AppendNameRec());
    EXPECT_EQ(RetCode, -1);
    PersonBuf.Given = padTo(given, 30);
    PersonBuf.Surname = padTo(surname, 20);
    PersonBuf.Sex = sex;
    PersonBuf.BirthYear = birth.year;
    PersonBuf.BirthMD = birth.md;
    PersonBuf.BirthHM = birth.hm;
    PersonBuf.Father = father;
    PersonBuf.Mother = mother;
    PersonBuf.Qualifier = chr(qualifier);
    PersonSave = PersonBuf;
    if (father > 0) ChainChild("ADD", father);
    if (mother > 0) ChainChild("ADD", mother);
    PersonBuf = PersonSave;
    EXPECT_TRUE(PutNameRec());
    EXPECT_EQ(RetCode, -1);
    return PersonBuf.Id;
}

// A chain of comment records of one owner holding a typed text as the comments form stores
// it (pieces of 38 characters, line breaks as "\\", a typed "\\" as 0x81); returns its head.
int addComments(int ownerKind, int owner, const std::string& typed) {
    const std::string stored = commentStoredText(typed);
    std::vector<int> recs;
    for (size_t at = 0; at < stored.size(); at += CommentPieceLen) {
        MiscRecId.Kind = chr(KindComment);
        MiscRecId.Id = 0;
        GetMiscRec(0);
        EXPECT_EQ(RetCode, -1);
        recs.push_back(MiscRecId.Id);
    }
    for (size_t i = 0; i < recs.size(); ++i) {
        GetMiscRec(recs[i]);
        MiscRecId.Kind = chr(KindComment);
        CommentBuf.OwnerKind = chr(ownerKind);
        CommentBuf.Owner = owner;
        CommentBuf.Prev = i > 0 ? recs[i - 1] : 0;
        CommentBuf.Next = i + 1 < recs.size() ? recs[i + 1] : 0;
        CommentBuf.LineCount = i == 0 ? static_cast<int>(recs.size()) : static_cast<int>(i + 1);
        CommentBuf.Text =
            padTo(stored.substr(i * CommentPieceLen, CommentPieceLen), CommentPieceLen);
        EXPECT_TRUE(PutMiscRec());
        EXPECT_EQ(RetCode, -1);
    }
    return recs.empty() ? 0 : recs[0];
}

int addMisc(int kind, int owner) {
    MiscRecId.Kind = chr(kind);
    MiscRecId.Id = 0;
    GetMiscRec(0);
    EXPECT_EQ(RetCode, -1);
    return MiscRecId.Id;
}

void putPlaces(int& chain, int kind, int owner, const std::string& first,
               const std::string& second) {
    if (kind == 1) {
        BirthPlace = first;
        DeathPlace = second;
        NewBirthPlace = NewDeathPlace = "";
    } else {
        MarriagePlace = first;
        EndPlace = second;
        NewMarriagePlace = NewEndPlace = "";
    }
    SavePlaces(chain, kind, owner);
    EXPECT_EQ(RetCode, -1);
}

void makeFamily(Session& s, bool longAddresses) {
    makeFamilyFile(s, false, longAddresses);
    OpenFamilyFile("WRITE");
    ASSERT_EQ(RetCode, -1);
    addPerson("John Henry", "Smith", "M", {1950, 305, 930}, 0, 0, 0x10);
    addPerson("Mary", "M\xFCller", "F", {1952, 0, 0}, 0, 0);
    addPerson("Ann", "Smith", "F", {1975, 712, 0}, John, Mary, 0x01);
    addPerson("Bob", "Smith", "M", {1977, 0, 0}, John, Mary);
    addPerson("Eve", "Smith", "F", {1979, 0, 0}, John, Mary);
    addPerson("Ren\xE9", "Dubois", "M", {1920, 0, 0}, 0, 0);
    addPerson("Dora",
              "Stra\xDF"
              "er",
              "F", {1922, 0, 0}, 0, 0);
    addPerson("Gus", "Dubois", "M", {1945, 0, 0}, Rene, Dora);

    // John: death, places, a note over three records, an address, an event, education and
    // an occupation.
    GetNameRec(John);
    NameREC john = PersonBuf;
    john.DeathYear = 2010;
    putPlaces(john.PlaceChain, 1, John, "Boston", "Salem");
    john.FirstComment = addComments(1, John,
                                    "JOHN WAS A CARPENTER IN SALEM FOR MOST OF HIS LIFE AND "
                                    "BUILT THE CHURCH ON THE HILL.    SEE HIS TOOLS\r\n"
                                    "IN C:\\TOOLS.");
    GetAddressRec(0);
    EXPECT_EQ(RetCode, -1);
    AddrBuf.OwnerKind = chr(1);
    AddrBuf.Owner = John;
    AddrBuf.FromYear = 1980;
    AddrBuf.FromMD = 101;
    if (longAddresses) {
        AddrLongBuf.Line1 = padTo("12 Elm Street", 30);
        AddrLongBuf.City = padTo("Salem", 20);
        AddrLongBuf.State = padTo("Ontario", 12);
        AddrLongBuf.Postal = padTo("01970", 12);
        AddrLongBuf.Country = padTo("USA", 16);
        AddrLongBuf.Phone = padTo("+1 978 5551234", 14);
    } else {
        AddrShortBuf.Line1 = padTo("12 Elm Street", 30);
        AddrShortBuf.City = padTo("Salem", 15);
        AddrShortBuf.State = padTo("MA", 4);
        AddrShortBuf.Zip = "01970";
        AddrShortBuf.AreaCode = 978;
        AddrShortBuf.Exchange = 555;
        AddrShortBuf.Number = 1234;
    }
    EXPECT_TRUE(PutAddressRec());
    john.FirstAddress = AddrBuf.Id;

    john.FirstEvent = addMisc(KindEvent, John);
    EventBuf.OwnerKind = chr(1);
    EventBuf.Owner = John;
    EventBuf.Importance = chr(5);
    EventBuf.Year = 1960;
    EventBuf.MD = 401;
    EventBuf.Code = padTo("CENSUS", 8);
    EventBuf.Place = padTo("Boston", 22);
    EXPECT_TRUE(PutMiscRec());

    john.FirstEducation = addMisc(KindEducation, John);
    MiscItemBuf.OwnerKind = chr(1);
    MiscItemBuf.Owner = John;
    MiscItemBuf.FromYear = 1966;
    MiscItemBuf.ToYear = 1970;
    EducationBuf = padTo("HIGH", 8) + padTo("MATH", 9) + std::string(9, ' ') + padTo("BS", 4);
    EXPECT_TRUE(PutMiscRec());
    john.FirstOccupation = addMisc(KindOccupation, John);
    MiscItemBuf.OwnerKind = chr(1);
    MiscItemBuf.Owner = John;
    OccupationBuf = padTo("Carpenter", 30);
    EXPECT_TRUE(PutMiscRec());
    PersonBuf = john;
    EXPECT_TRUE(PutNameRec());

    GetNameRec(Mary);
    NameREC mary = PersonBuf;
    putPlaces(mary.PlaceChain, 1, Mary, "Bremen", "");
    PersonBuf = mary;
    EXPECT_TRUE(PutNameRec());

    // John and Mary: married 1 June 1974 in Boston, divorced 3 March 1990.
    const int fam = addMisc(KindFamily, 0);
    FamilyBuf.OwnerKind = chr(1);
    FamilyBuf.Partner1 = John;
    FamilyBuf.Partner2 = Mary;
    FamilyBuf.MarrYear = 1974;
    FamilyBuf.MarrMD = 601;
    FamilyBuf.EndYear = 1990;
    FamilyBuf.EndMD = 303;
    FamilyBuf.MarrType = padTo("Married", 12);
    FamilyBuf.EndType = padTo("Divorced", 12);
    FamilyREC f = FamilyBuf;
    putPlaces(f.PlaceChain, 3, fam, "Boston", "");
    f.FirstComment = addComments(3, fam, "MARRIED IN THE CHURCH");
    GetMiscRec(fam);
    FamilyBuf = f;
    EXPECT_TRUE(PutMiscRec());
    ChainMarriage("ADD", John, fam);
    ChainMarriage("ADD", Mary, fam);
    CloseFamilyFile();
}

} // namespace

int addCommentText(int ownerKind, int owner, const std::string& typed) {
    return addComments(ownerKind, owner, typed);
}

ExportSession::ExportSession(bool longAddresses) : Session(true) {
    loadRunSetups(*this);
    OwnerLines.assign(6, "");
    OwnerLines[1] = "Ann Owner";
    OwnerLines[2] = "1 Main St";
    OwnerLines[3] = "Salem";
    makeFamily(*this, longAddresses);
    selectAllButEve();
    msgs().log.clear();
}

ExportSession::~ExportSession() = default;

void ExportSession::selectAllButEve() {
    SelFlags.assign(Gus + 1, 1);
    SelFlags[0] = 0;
    SelFlags[Eve] = 0;
    SelCount = Gus - 1;
    SelLow = John;
    SelHigh = Gus;
    SelKind = 5;
}

void ExportSession::exportAs(int column, const std::string& order, bool mixedCase,
                             const std::string& fileName, const std::vector<std::string>& later) {
    runExport(*this, column, order, mixedCase, fileName, later);
}

void runExport(Session& s, int column, const std::string& order, bool mixedCase,
               const std::string& fileName, const std::vector<std::string>& later) {
    UtilityCode = "GDCM";
    ReportCode = "GDEX";
    callProgramEntry("GDCM", "INIT");
    ASSERT_TRUE(frmQRKWUPgm.Loaded());
    s.reply(order);
    s.reply(numText(column));
    if (column == 5) s.reply("5");
    s.reply(mixedCase ? "Y" : "N");
    headless::expectModal("frmQRKWMsgD", [](Form&) {
        forms::frmQRKWMsgD& d = *frmQRKWMsgD.get();
        d.GCHText[3].setText("(000) 000-0000"); // the phone left as its mask
        d.GCHText[5].setText("Gramps");
        d.GCHText[6].setText("Test file");
        headless::click(d.cmdOK[0]);
    });
    headless::expectModal("frmQRKWFile", [fileName](Form&) {
        frmQRKWFile->txtFileName.setText("");
        headless::type(frmQRKWFile->txtFileName, fileName);
        headless::click(frmQRKWFile->cmdButton[0]);
    });
    for (const std::string& r : later)
        s.reply(r);
    headless::click(frmQRKWUPgm->CMDButton[2]);
}

std::vector<std::string> ExportSession::lines(const std::string& name) const {
    std::vector<std::string> out;
    const std::string b = readFile(name);
    size_t pos = 0;
    while (pos < b.size()) {
        size_t end = b.find("\r\n", pos);
        if (end == std::string::npos) end = b.size();
        out.push_back(b.substr(pos, end - pos));
        pos = end + 2;
    }
    return out;
}

void addMarriage(int partner1, int partner2, int year) {
    OpenFamilyFile("WRITE");
    ASSERT_EQ(RetCode, -1);
    addFamily(partner1, partner2, year);
    CloseFamilyFile();
}

bool peerInstalled() {
    return std::system("perl -MGedcom -e 1 >/dev/null 2>&1") == 0;
}

std::vector<std::string> peerRead(const std::string& nativePath) {
    std::vector<std::string> read;
    const std::string cmd = "perl '" + sourceDir() + "/tests/exchange/fixtures/gedcom-peer.pl' '" +
                            nativePath + "' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    if (!pipe) return read;
    char buf[512];
    while (fgets(buf, sizeof buf, pipe.get())) {
        std::string l = buf;
        while (!l.empty() && (l.back() == '\n' || l.back() == '\r'))
            l.pop_back();
        read.push_back(l);
    }
    return read;
}

std::string exchangeFixture(const std::string& name) {
    return sourceFile("tests/exchange/fixtures/" + name);
}

} // namespace kvtest
