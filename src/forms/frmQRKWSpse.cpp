// The spouse and family form's design and handlers.
//
// A spouse id above the highest person (or below 0) refuses the save with UPDTM003, as the
// update form does for a parent. A family added and not saved is given back when the form
// closes, not only by Cancel. A save and a delete are each written together or not at all
// (the family file's change of several records): a record that cannot be read, written or
// freed leaves everything as it was and says so (UPDTM051 for a delete), so no record is ever
// left naming a freed one. A save starts from the family as stored, so the address and
// comment chains stored meanwhile by the forms opened from here are kept. The person's family
// chain is walked with a bound and a damaged one reported. Coming back to the form (after the
// name list, the children, addresses or comments) refreshes it in browse mode only, so an
// edit in progress keeps its mode.
#include "forms/frmQRKWSpse.h"
#include "forms/buttonrow.h"

#include "dialogs/frmQRKWDCLC.h"

#include "base/dates.h"
#include "base/formbits.h"
#include "base/maskkey.h"
#include "base/msg.h"
#include "base/state.h"
#include "base/tables.h"
#include "dialogs/frmQRKWList.h"
#include "forms/frmQRKWAdrs.h"
#include "forms/frmQRKWChld.h"
#include "forms/frmQRKWNote.h"
#include "forms/frmQRKWRCLC.h"
#include "forms/frmQRKWSlct.h"
#include "forms/frmQRKWUPDT.h"
#include "forms/maskedbox.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "store/attachedchains.h"
#include "store/chains.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/recno.h"
#include "store/texthelp.h"

#include <cmath>
#include <set>

namespace kv {

FormRef<forms::frmQRKWSpse> frmQRKWSpse;

namespace forms {

namespace {

const char* const App = "QRKWIN";
const char* const Section = "frmSPSE";
const char* const BoxFont = "MS LineDraw";
const char* const NotDeletedMsg = "UPDTM051";
constexpr int ClosedHeight = 1650, OpenHeight = 5250, FormWidth = 7620;

bool yes() {
    return LastReply == answerKey(1);
}

// The person's link in a family: the slot that holds the person.
int linkOf(const FamilyREC& f, int p) {
    if (f.Partner1 == p) return f.Partner1Next;
    if (f.Partner2 == p) return f.Partner2Next;
    return 0;
}

bool readFamily(int r) {
    if (r == 0) return false; // 0 would allocate a record
    GetMiscRec(r);
    if (RetCode != -1) return false;
    const int kind = asc(MiscRecId.Kind);
    if (kind != KindFamily && kind != '3') {
        RetCode = 0;
        return false;
    }
    return true;
}

// A family as Add shows it before its record is taken: the person as first partner.
FamilyREC newFamily(int person) {
    FamilyREC f = decodeFamilyREC(blankMiscRecord(KindFamily, 0));
    f.OwnerKind = chr(1);
    f.Partner1 = person;
    return f;
}

bool putFamily(int r) {
    MiscRecId.Kind = chr(KindFamily);
    MiscRecId.Id = r;
    return PutMiscRec();
}

// The number a field starts with (0 when none), kept whole so that a large id is refused
// rather than cut to 16 bits.
long long fieldNumber(const std::string& text) {
    const double v = val(text);
    if (!std::isfinite(v) || std::fabs(v) > 1e9) return v < 0 ? -1 : 1000000000;
    return roundHalfEven(v);
}

} // namespace

frmQRKWSpse::frmQRKWSpse() : Form("frmQRKWSpse") {
    setCaption("QRKWSPSE - Spouse Information");
    setBorderStyle(vbFixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    setWidth(FormWidth);
    setHeight(ClosedHeight);
    layOut();

    onLoad = [this] { Form_Load(); };
    onActivate = [this] { Form_Activate(); };
    onQueryUnload = [this](int& c, int m) { Form_QueryUnload(c, m); };
    onUnload = [this](int& c) { Form_Unload(c); };
    cmdFRMNU.onClick = [this](int i) { cmdFRMNU_Click(i); };
    cmdBUTTON.onClick = [this](int i) { cmdBUTTON_Click(i); };
    cmdRESHOW.onClick = [this] { cmdRESHOW_Click(); };
    cmdPREV.onClick = [this] { cmdPREV_Click(); };
    cmdNEXT.onClick = [this] { cmdNEXT_Click(); };
    cmdSHOW.onClick = [this] { cmdSHOW_Click(); };
    cmdLIST.onClick = [this] { cmdLIST_Click(); };
    FRValue.onGotFocus = [this](int i) { FRValue_GotFocus(i); };
    FRValue.onKeyDown = [this](int i, int& k, int s) { FRValue_KeyDown(i, k, s); };
    wireMaskedFields(FRValue, editKindOf);
    FRValue.onKeyPress = [this](int i, int& k) { FRValue_KeyPress(i, k); };
}

void frmQRKWSpse::layOut() {
    const int inner = FormWidth - frameWidth() - 120;
    MNUFrame.Move(60, 0, inner, 480);
    const char* menu[] = {"", "Add Spouse", "Search", "RELCalc", "Date Calc", "Return"};
    layButtonRow(cmdFRMNU, MNUFrame, 120, 300, menu);

    MSGFrame.Move(60, 480, inner, 600);
    MSGLabel.setContainer(&MSGFrame);
    MSGLabel.Move(120, 210, inner - 240, 255);
    MSGLabel.setAlignment(vbCenter);
    RNFrame.Move(60, 480, inner, 600);
    for (Control* c :
         std::initializer_list<Control*>{&lblRN, &FRValue[FRShownNo], &lblOf, &FRValue[FRCount],
                                         &cmdRESHOW, &cmdPREV, &cmdNEXT})
        c->setContainer(&RNFrame);
    lblRN.setCaption("Family Record #");
    lblRN.Move(120, 210, 1500, 255);
    FRValue[FRShownNo].Move(1640, 180, 500, 300);
    lblOf.setCaption("of");
    lblOf.setAlignment(vbCenter);
    lblOf.Move(2160, 210, 300, 255);
    FRValue[FRCount].Move(2480, 180, 500, 300);
    cmdRESHOW.setCaption("ReShow");
    cmdRESHOW.Move(3360, 180, 900, 300);
    cmdPREV.setCaption("<-");
    cmdPREV.Move(4440, 180, 600, 300);
    cmdNEXT.setCaption("->");
    cmdNEXT.Move(5160, 180, 600, 300);

    DATAFrame.Move(60, 1080, inner, 2820);
    const LabelledBox boxes[] = {
        {FRSpouseId, "Spouse ID:", 0, 120, 1320, 800},
        {FRGiven, "Given Names:", 1, 120, 1320, 3900},
        {FRAge, "Age:", 1, 5400, 5880, 700},
        {FRSurname, "", 2, 0, 1320, 2700},
        {FRBirth, "Born:", 3, 120, 1320, 1500},
        {FRDeath, "Died:", 3, 3000, 3600, 1500},
        {FRMarrType, "Married:", 4, 120, 1320, 1600},
        {FRMarrDate, "on", 4, 3000, 3360, 1200},
        {FRMarrPlace, "in", 5, 900, 1320, 5800},
        {FREndType, "Ended:", 6, 120, 1320, 1600},
        {FREndDate, "on", 6, 3000, 3360, 1200},
        {FREndPlace, "in", 7, 900, 1320, 5800},
    };
    layLabelledBoxes(FRValue, lblFRValue, DATAFrame, boxes);
    for (const LabelledBox& b : boxes) {
        TextBox& t = FRValue[b.n];
        if (b.n == FRMarrType || b.n == FREndType || b.n == FRMarrPlace || b.n == FREndPlace ||
            b.n == FRGiven || b.n == FRSurname) {
            t.setFontName(BoxFont);
            t.setFontSize(8.25);
        }
    }
    FRValue[FRMarrType].setMaxLength(12);
    FRValue[FREndType].setMaxLength(12);
    FRValue[FRMarrPlace].setMaxLength(41);
    FRValue[FREndPlace].setMaxLength(41);
    FRValue[FRMarrType].setText("Married");
    FRValue[FRSpouseId].setAlignment(vbRightJustify);
    cmdLIST.setContainer(&DATAFrame);
    cmdLIST.setCaption("<");
    cmdLIST.Move(2160, 150, 300, 300);
    cmdSHOW.setContainer(&DATAFrame);
    cmdSHOW.setCaption("Show");
    cmdSHOW.Move(2520, 150, 900, 300);
    cmdSHOW.setDefault(true);
    lblYears.setContainer(&DATAFrame);
    lblYears.setCaption("for              years");
    lblYears.Move(4680, 4 * 330 + 180, 1800, 255);
    FRValue[FRLength].setContainer(&DATAFrame);
    FRValue[FRLength].Move(4980, 4 * 330 + 150, 450, 300);
    for (int n : {FRShownNo, FRCount, FRGiven, FRSurname, FRAge, FRBirth, FRDeath, FRLength}) {
        FRValue[n].setEnabled(false);
        FRValue[n].setBorderStyle(0);
        FRValue[n].setTabStop(false);
        FRValue[n].setAlignment(n == FRGiven || n == FRSurname ? vbLeftJustify : vbCenter);
    }

    CMDFrame.Move(60, 3900, inner, 600);
    layButtonRow(cmdBUTTON, CMDFrame, 150, 330);
    for (int i = 1; i <= 5; ++i)
        cmdBUTTON[i].setTabIndex(20 + i);
}

void frmQRKWSpse::showFamilyFrames(bool shown) {
    DATAFrame.setVisible(shown);
    CMDFrame.setVisible(shown);
    setHeight(shown ? OpenHeight : ClosedHeight);
}

// ---- life cycle ----

void frmQRKWSpse::Form_Load() {
    if (!SysState.FamilyOpen) OpenFamilyFile("WRITE");
    if (RetCode != -1 && !SysState.FamilyOpen) return;
    opened_ = true;
    setFormBit("frmQRKWSpse", true);
    saved_.assign(16, std::string());
    int top = 1440, left = 1440;
    if (GetSettingInt(App, Section, "TOP", 0) == 0) {
        if (const Form* u = kv::frmQRKWUPDT.get()) {
            top = u->Top();
            left = u->Left() + Width();
            if (left + 2 * Width() > Screen.Width()) {
                top = u->Top() + 2715;
                left = u->Left() + Width() / 2;
            }
        }
    } else {
        top = static_cast<int>(GetSettingInt(App, Section, "Top", top));
        left = static_cast<int>(GetSettingInt(App, Section, "Left", left));
    }
    Move(left, top);
}

void frmQRKWSpse::Form_Activate() {
    if (Form* u = kv::frmQRKWUPDT.get()) u->setEnabled(false);
    if (!SysState.FamilyOpen) OpenFamilyFile("WRITE");
    CMDFrame.setEnabled(true);
    if (redisplay_) {
        redisplay_ = false;
        ShowSpouseDATA();
        ShowMarriageDATA();
    }
    // An edit in progress (after the name list, say) keeps its mode and its menu disabled.
    if (mode_ == 1 && !adding_) cmdSetup(1);
}

void frmQRKWSpse::Form_QueryUnload(int& Cancel, int UnloadMode) {
    // The forms opened from here close first; unsaved comments keep this form open.
    if (formBitSet("frmQRKWNote") && kv::frmQRKWNote->ownerKind() == 3 &&
        !kv::frmQRKWNote.Unload()) {
        Cancel = 1;
        return;
    }
    for (const char* name : {"frmQRKWSlct", "frmQRKWRCLC", "frmQRKWAdrs", "frmQRKWChld"})
        if (Form* f = loadedForm(name)) f->Unload();
}

void frmQRKWSpse::Form_Unload(int& Cancel) {
    if (!opened_) return;
    dropNewFamily();
    setFormBit("frmQRKWSpse", false);
    SaveSetting(App, Section, "Top", numText(Top()));
    SaveSetting(App, Section, "Left", numText(Left()));
    if (Form* u = kv::frmQRKWUPDT.get()) {
        u->setEnabled(true);
        if (u->Visible()) u->SetFocus();
    }
}

// A new family has no record until it is saved: nothing to give back.
void frmQRKWSpse::dropNewFamily() {
    adding_ = false;
    editFamily_ = 0;
}

// ---- entry and display ----

void frmQRKWSpse::ViewMARRIAGES(int& x1, int& Y1, int& xGL) {
    if (!SysState.FamilyOpen) {
        OpenFamilyFile("WRITE");
        if (RetCode != -1) {
            kv::frmQRKWSpse.Unload();
            return;
        }
    }
    SelectDateFormat(configDateFormat());
    genLevel_ = xGL;
    if (Form* u = kv::frmQRKWUPDT.get()) u->setEnabled(false);
    person_ = x1;
    spouse_ = 0;
    personFirstChild_ = 0;
    personDeathYear_ = personDeathMD_ = 0;
    GetNameRec(person_);
    if (RetCode == -1) {
        personFirstChild_ = PersonBuf.FirstChild;
        if (PersonBuf.DeathYear > 0 && PersonBuf.DeathYear < 9999) {
            personDeathYear_ = PersonBuf.DeathYear;
            personDeathMD_ = PersonBuf.DeathMD;
        }
    }
    collectFamilies(Y1);
    FRDisplay(n_);
    Show();
}

void frmQRKWSpse::collectFamilies(int Y1) {
    list_.clear();
    n_ = 0;
    GetNameRec(person_);
    if (RetCode != -1) return;
    const int head = PersonBuf.FirstFamily;
    std::set<int> seen;
    const int32_t limit = miscChainLimit();
    for (int r = head; r != 0;) {
        if (static_cast<int32_t>(list_.size()) >= limit || !seen.insert(r).second) {
            reportDamagedChain("family", head, r);
            break;
        }
        if (!readFamily(r)) break;
        list_.push_back(r);
        if (r == Y1) n_ = static_cast<int>(list_.size());
        r = linkOf(FamilyBuf, person_);
    }
}

void frmQRKWSpse::readPlaces(int chain) {
    MarriagePlace = space(41);
    EndPlace = space(41);
    for (int reads = 0; chain != 0 && reads < 2; ++reads) {
        GetMiscRec(chain);
        if (RetCode != -1) break;
        if (asc(MiscRecId.Kind) != KindLongPlace) {
            MarriagePlace = padTo(rtrim(PlacePairBuf.Place1), 41);
            EndPlace = padTo(rtrim(PlacePairBuf.Place2), 41);
            break;
        }
        const int sort = asc(LongPlaceBuf.Sort);
        if (sort == 3) MarriagePlace = padTo(rtrim(LongPlaceBuf.Place), 41);
        if (sort == 4) EndPlace = padTo(rtrim(LongPlaceBuf.Place), 41);
        chain = LongPlaceBuf.Next;
    }
    NewMarriagePlace = MarriagePlace;
    NewEndPlace = EndPlace;
}

void frmQRKWSpse::FRDisplay(int MNUM) {
    const int count = familyCount();
    if (count == 0) {
        showFamilyFrames(false);
        RNFrame.setVisible(false);
        MSGLabel.setCaption("No Family Record Present");
        MSGFrame.setVisible(true);
        MNUFrame.setEnabled(true);
        n_ = 0;
        currentFamily_ = 0;
        mode_ = 1;
        return;
    }
    MSGFrame.setVisible(false);
    RNFrame.setVisible(true);
    showFamilyFrames(true);
    n_ = MNUM <= 0 ? 1 : std::min(MNUM, count);
    currentFamily_ = list_[static_cast<size_t>(n_ - 1)];
    FRValue[FRShownNo].setText(numText(count - n_ + 1));
    FRValue[FRCount].setText(numText(count));
    cmdPREV.setFontBold(n_ < count);
    cmdNEXT.setFontBold(n_ > 1);
    if (!SysState.FamilyOpen) OpenFamilyFile("WRITE");
    if (!readFamily(currentFamily_)) return;
    shown_ = FamilyBuf;
    spouse_ = shown_.Partner1 == person_ ? shown_.Partner2 : shown_.Partner1;
    readPlaces(shown_.PlaceChain);
    spouseAtDisplay_ = spouse_;
    ShowSpouseDATA();
    ShowMarriageDATA();
    saved_.assign(16, std::string());
    for (int i = FRSpouseId; i <= FREndPlace; ++i)
        if (FRValue.has(i)) saved_[static_cast<size_t>(i)] = rtrim(FRValue[i].Text());
    cmdSetup(1);
}

void frmQRKWSpse::ShowSpouseDATA() {
    if (!SysState.FamilyOpen) OpenFamilyFile("WRITE");
    spouseFirstChild_ = 0;
    firstDeathYear_ = firstDeathMD_ = 0;
    bool read = false;
    if (spouse_ > 0) {
        GetNameRec(spouse_); // an id outside the file shows XXXXM050
        read = RetCode == -1;
    }
    if (read) {
        spouseFirstChild_ = PersonBuf.FirstChild;
        if (PersonBuf.DeathYear > 0 && PersonBuf.DeathYear < 9999) {
            firstDeathYear_ = PersonBuf.DeathYear;
            firstDeathMD_ = PersonBuf.DeathMD;
        }
    }
    if (personDeathYear_ > 0 && (firstDeathYear_ == 0 || personDeathYear_ < firstDeathYear_)) {
        firstDeathYear_ = personDeathYear_;
        firstDeathMD_ = personDeathMD_;
    }
    FRValue[FRSpouseId].setText(numText(spouse_));
    if (!read) {
        for (int i : {FRGiven, FRSurname, FRAge, FRBirth, FRDeath})
            FRValue[i].setText("");
        return;
    }
    const NameREC& p = PersonBuf;
    FRValue[FRGiven].setText(rtrim(p.Given));
    FRValue[FRSurname].setText(rtrim(p.Surname));
    FRValue[FRAge].setText(AgeText(p.BirthMD, p.BirthYear, p.DeathMD, p.DeathYear));
    FRValue[FRBirth].setText(DateFieldText(p.BirthMD, p.BirthYear) + QualifierMark("BD"));
    FRValue[FRDeath].setText(DateFieldText(p.DeathMD, p.DeathYear) + QualifierMark("DD"));
}

void frmQRKWSpse::ShowMarriageDATA() {
    if (!SysState.FamilyOpen) OpenFamilyFile("WRITE");
    const FamilyREC& f = shown_;
    FRValue[FRMarrType].setText(rtrim(f.MarrType));
    FRValue[FRMarrDate].setText(DateFieldText(f.MarrMD, f.MarrYear));
    FRValue[FRMarrPlace].setText(rtrim(MarriagePlace));
    FRValue[FREndType].setText(rtrim(f.EndType));
    FRValue[FREndDate].setText(DateFieldText(f.EndMD, f.EndYear));
    FRValue[FREndPlace].setText(rtrim(EndPlace));
    int md = 0, year = 0;
    if (f.EndYear != 0) {
        md = f.EndMD;
        year = f.EndYear;
    } else if (firstDeathYear_ != 0) {
        md = firstDeathMD_;
        year = firstDeathYear_;
    }
    FRValue[FRLength].setText(AgeText(f.MarrMD, f.MarrYear, md, year));
}

// ---- saving ----

void frmQRKWSpse::ReadFamilyDATA() {
    RetCode = 0;
    if (!SysState.FamilyOpen) OpenFamilyFile("WRITE");
    SelectDateFormat(configDateFormat());
    const long long id = fieldNumber(FRValue[FRSpouseId].Text());
    if (id < 0 || id > NameHeader.Highest || id == person_) {
        ShowMsg("UPDTM003");
        RetCode = 0;
        return;
    }
    spouse_ = static_cast<int>(id);
    if (spouse_ > 0) {
        GetNameRec(spouse_);
        if (RetCode != -1) return;
    }
    // The family as stored, so that chains stored meanwhile are kept; a new one as Add made it.
    if (adding_)
        FamilyBuf = newFamily(person_);
    else if (!readFamily(editFamily_))
        return;
    auto date = [this](int i) { return padTo(FRValue[i].Text(), 20); };
    FamilyREC& f = FamilyBuf;
    f.MarrType = padTo(FRValue[FRMarrType].Text(), 12);
    f.MarrMD = DateMonthDay(date(FRMarrDate), CurDateFormat);
    f.MarrYear = DateYear(date(FRMarrDate), CurDateFormat);
    MarriagePlace = padTo(rtrim(FRValue[FRMarrPlace].Text()), 41);
    f.EndType = padTo(FRValue[FREndType].Text(), 12);
    f.EndMD = DateMonthDay(date(FREndDate), CurDateFormat);
    f.EndYear = DateYear(date(FREndDate), CurDateFormat);
    EndPlace = padTo(rtrim(FRValue[FREndPlace].Text()), 41);
    RetCode = -1;
}

void frmQRKWSpse::UpdateFamilyREC() {
    ReadFamilyDATA();
    if (RetCode != -1) return;
    const FamilyREC typed = FamilyBuf;
    const std::string typedMarriage = MarriagePlace, typedEnd = EndPlace;
    const bool isNew = adding_;
    const bool relink = isNew || spouse_ != spouseAtDisplay_ || typed.MarrMD != shown_.MarrMD ||
                        typed.MarrYear != shown_.MarrYear;

    // The record of a new family is taken in the change that links it.
    beginFamilyChange();
    bool ok = true;
    auto step = [&ok](bool done) { ok = ok && done; };
    if (isNew) {
        MiscRecId.Kind = chr(KindFamily);
        MiscRecId.Id = 0;
        GetMiscRec(0);
        step(RetCode == -1);
        editFamily_ = MiscRecId.Id;
        FamilyBuf = typed;
    }
    if (ok) step(putFamily(editFamily_));
    if (ok) {
        int chain = typed.PlaceChain;
        RetCode = -1;
        SavePlaces(chain, 3, editFamily_);
        step(RetCode == -1);
        if (ok && chain != typed.PlaceChain) {
            step(readFamily(editFamily_));
            if (ok) {
                FamilyBuf.PlaceChain = chain;
                putFamily(editFamily_);
                step(RetCode == -1);
            }
        }
    }
    auto chainStep = [&](const char* request, int p) {
        if (!ok || p == 0) return;
        RetCode = -1;
        ChainMarriage(request, p, editFamily_);
        step(RetCode == -1);
    };
    if (ok && relink) {
        if (!isNew) {
            chainStep("REM", person_);
            chainStep("REM", spouseAtDisplay_);
        }
        if (ok && spouse_ != spouseAtDisplay_) {
            step(readFamily(editFamily_));
            if (ok) {
                if (FamilyBuf.Partner1 == person_) {
                    FamilyBuf.Partner2 = spouse_;
                    FamilyBuf.Partner2Next = 0;
                } else if (FamilyBuf.Partner2 == person_) {
                    FamilyBuf.Partner1 = spouse_;
                    FamilyBuf.Partner1Next = 0;
                }
                putFamily(editFamily_);
                step(RetCode == -1);
            }
        }
        chainStep("ADD", spouse_);
        chainStep("ADD", person_);
    }
    if (ok) {
        UpdateCHG();
        step(RetCode == -1);
    }
    endFamilyChange(ok);
    if (RetCode != -1) {
        // Nothing was written: the typed places are still to be saved.
        MarriagePlace = typedMarriage;
        EndPlace = typedEnd;
        if (isNew) editFamily_ = 0;
        RetCode = 0;
        return;
    }
    currentFamily_ = editFamily_;
    adding_ = false;
    int p = person_, f = editFamily_, gl = genLevel_;
    editFamily_ = 0;
    ViewMARRIAGES(p, f, gl);
    RetCode = -1;
}

// Marks the persons of the family changed, inside the change of the save; RetCode 0 when a
// write failed.
void frmQRKWSpse::UpdateCHG() {
    RetCode = -1;
    if (AttachChange == 0) return;
    bool ok = true;
    auto mark = [&ok](int p) {
        if (!ok) return;
        GetNameRec(p);
        ok = RetCode == -1;
        if (!ok) return;
        AttachChange = -1;
        ok = PutNameRec();
    };
    if (person_ != 0) mark(person_);
    if (spouseAtDisplay_ != 0 && spouseAtDisplay_ != spouse_ && spouseAtDisplay_ != person_)
        mark(spouseAtDisplay_);
    if (spouse_ != 0) mark(spouse_);
    AttachChange = 0;
    RetCode = ok ? -1 : 0;
}

void frmQRKWSpse::NewFamilyRec() {
    RetCode = 0;
    if (!SysState.FamilyOpen) OpenFamilyFile("WRITE");
    dropNewFamily();
    FamilyBuf = newFamily(person_);
    editFamily_ = 0;
    shown_ = FamilyBuf;
    spouse_ = spouseAtDisplay_ = 0;
    MarriagePlace = EndPlace = NewMarriagePlace = NewEndPlace = space(41);
    adding_ = true;
    ShowSpouseDATA();
    ShowMarriageDATA();
    showFamilyFrames(true);
    RNFrame.setVisible(false);
    MSGLabel.setCaption("New Family Record");
    MSGFrame.setVisible(true);
    cmdSetup(3);
    RetCode = -1;
}

void frmQRKWSpse::DeleteFamilyREC() {
    RetCode = 0;
    if (!SysState.FamilyOpen) OpenFamilyFile("WRITE");
    ShowMsg("UPDTM007");
    if (!yes()) return;
    if (!readFamily(currentFamily_)) return;
    const FamilyREC f = FamilyBuf;
    const bool alone = spouseAtDisplay_ == 0;
    if (alone && f.FirstAddress != 0) {
        ShowMsg("UPDTM008");
        if (!yes()) return;
    }
    if (alone && f.FirstComment != 0) {
        ShowMsg("UPDTM009");
        if (!yes()) return;
    }

    beginFamilyChange();
    bool ok = true;
    if (alone) {
        if (f.PlaceChain != 0) {
            GetMiscRec(f.PlaceChain);
            ok = RetCode == -1;
            const int next = ok && asc(MiscRecId.Kind) == KindLongPlace ? LongPlaceBuf.Next : 0;
            if (ok && next != 0) {
                ok = FreeMiscRec(next);
            }
            if (ok) {
                ok = FreeMiscRec(f.PlaceChain);
            }
        }
        if (ok && f.FirstAddress != 0) {
            FreeAddressChain(f.FirstAddress);
            ok = RetCode == -1;
        }
        if (ok && f.FirstComment != 0) {
            FreeCommentChain(f.FirstComment);
            ok = RetCode == -1;
        }
    }
    if (ok) {
        RetCode = -1;
        ChainMarriage("REM", person_, currentFamily_);
        ok = RetCode == -1;
    }
    if (ok && !alone) {
        // The family stays with the spouse; only the person's slot is cleared.
        ok = readFamily(currentFamily_);
        if (ok) {
            if (FamilyBuf.Partner1 == person_) {
                FamilyBuf.Partner1 = 0;
                FamilyBuf.Partner1Next = 0;
            } else if (FamilyBuf.Partner2 == person_) {
                FamilyBuf.Partner2 = 0;
                FamilyBuf.Partner2Next = 0;
            }
            putFamily(currentFamily_);
            ok = RetCode == -1;
        }
    } else if (ok) {
        ok = FreeMiscRec(currentFamily_);
    }
    if (ok) {
        UpdateCHG();
        ok = RetCode == -1;
    }
    endFamilyChange(ok);
    if (RetCode != -1) {
        MsgValues.Nvar1 = RecNoToLong(currentFamily_);
        ShowMsg(NotDeletedMsg);
        RetCode = 0;
        return;
    }
    list_.erase(list_.begin() + (n_ - 1));
    if (n_ > familyCount()) n_ = familyCount();
    currentFamily_ = n_ > 0 ? list_[static_cast<size_t>(n_ - 1)] : 0;
    FRDisplay(n_);
    RetCode = -1;
}

// ---- restore and modes ----

void frmQRKWSpse::RestoreField(int FldNum) {
    RetCode = 0;
    if (!FRValue.has(FldNum)) return;
    TextBox& t = FRValue[FldNum];
    if (rtrim(t.Text()) != saved_[static_cast<size_t>(FldNum)]) {
        t.setText(saved_[static_cast<size_t>(FldNum)]);
        RetCode = -1;
    }
}

void frmQRKWSpse::restore() {
    if (focusField_ < 0 || !FRValue.has(focusField_)) return;
    TextBox& t = FRValue[focusField_];
    if (rtrim(t.Text()) != focusText_)
        t.setText(focusText_);
    else
        RestoreField(focusField_);
    if (t.focusable()) t.SetFocus();
}

void frmQRKWSpse::cmdSetup(int cmdOPT) {
    mode_ = cmdOPT;
    for (int i = 1; i <= 5; ++i) {
        CommandButton& b = cmdBUTTON[i];
        b.setVisible(true);
        b.setFontBold(false);
        b.setEnabled(true);
        b.setDefault(false);
        b.setCancel(false);
    }
    cmdFRMNU[5].setCancel(false);
    RNFrame.setEnabled(true);
    DATAFrame.setEnabled(false);
    MNUFrame.setEnabled(false);
    auto set = [this](int i, const char* caption) { cmdBUTTON[i].setCaption(caption); };
    switch (cmdOPT) {
    case 1: {
        set(1, "Update");
        set(2, "Select");
        set(3, "Children");
        set(4, "Res");
        set(5, "Notes");
        MNUFrame.setEnabled(true);
        cmdFRMNU[5].setCancel(true);
        const bool children = personFirstChild_ != 0 && spouseFirstChild_ != 0;
        cmdBUTTON[3].setFontBold(children);
        cmdBUTTON[3].setEnabled(children);
        if (readFamily(currentFamily_)) {
            cmdBUTTON[4].setFontBold(FamilyBuf.FirstAddress != 0);
            cmdBUTTON[5].setFontBold(FamilyBuf.FirstComment != 0);
        }
        break;
    }
    case 2:
        set(1, "Change");
        set(2, "Add");
        set(3, "Delete");
        set(4, "Cancel");
        cmdBUTTON[5].setVisible(false);
        cmdBUTTON[4].setCancel(true);
        break;
    case 3:
        set(1, "Save");
        set(2, "Cancel");
        set(3, "Restore");
        cmdBUTTON[4].setVisible(false);
        cmdBUTTON[5].setVisible(false);
        cmdBUTTON[2].setCancel(true);
        RNFrame.setEnabled(false);
        DATAFrame.setEnabled(true);
        if (FRValue[FRMarrType].focusable()) FRValue[FRMarrType].SetFocus();
        break;
    default:
        break;
    }
}

// ---- buttons ----

void frmQRKWSpse::cmdBUTTON_Click(int Index) {
    const std::string caption = cmdBUTTON[Index].Caption();
    if (caption == "Update") {
        cmdSetup(2);
    } else if (caption == "Select") {
        if (spouse_ > 0) {
            int id = spouse_, gl = genLevel_;
            kv::frmQRKWUPDT->NRDisplay(id, gl);
            kv::frmQRKWSpse.Unload();
        }
    } else if (caption == "Children") {
        setEnabled(false);
        int p = person_, s = spouse_, gl = genLevel_;
        kv::frmQRKWChld->ShowCHILDREN(p, s, gl);
    } else if (caption == "Res") {
        if (!readFamily(currentFamily_)) return;
        int head = FamilyBuf.FirstAddress, kind = 3, id = currentFamily_;
        kv::frmQRKWAdrs->ViewADDRESS(head, kind, id);
        setEnabled(false);
    } else if (caption == "Notes") {
        if (!readFamily(currentFamily_)) return;
        int head = FamilyBuf.FirstComment, kind = 3, id = currentFamily_;
        kv::frmQRKWNote->ViewCOMMENTS(head, kind, id);
    } else if (caption == "Change") {
        editFamily_ = currentFamily_;
        cmdSetup(3);
    } else if (caption == "Add") {
        NewFamilyRec();
    } else if (caption == "Delete") {
        DeleteFamilyREC();
        if (familyCount() > 0) cmdSetup(1);
    } else if (caption == "Cancel") {
        if (mode_ == 3) {
            dropNewFamily();
            FRDisplay(n_);
        }
        if (familyCount() > 0) cmdSetup(1);
    } else if (caption == "Save") {
        for (int f : {FRMarrDate, FREndDate})
            if (refuseImpossible(FRValue[f], EditDate)) return;
        UpdateFamilyREC();
    } else if (caption == "Restore") {
        restore();
    }
}

void frmQRKWSpse::cmdFRMNU_Click(int Index) {
    switch (Index) {
    case 1:
        NewFamilyRec();
        if (RetCode != -1) cmdSetup(1);
        MNUFrame.setEnabled(false);
        break;
    case 2: // not modal: each disables this form while it is open
    case 3:
        if (Index == 2)
            kv::frmQRKWSlct.Show();
        else
            RelCALC(spouse_);
        MNUFrame.setEnabled(false);
        CMDFrame.setEnabled(false);
        break;
    case 4:
        kv::frmQRKWDCLC.Show();
        break;
    case 5:
        kv::frmQRKWSpse.Unload();
        break;
    default:
        break; // forms of later work: their buttons are disabled
    }
}

void frmQRKWSpse::cmdRESHOW_Click() {
    if (n_ != 0) FRDisplay(n_);
}

void frmQRKWSpse::cmdPREV_Click() {
    if (n_ < familyCount()) FRDisplay(n_ + 1);
}

void frmQRKWSpse::cmdNEXT_Click() {
    if (n_ > 1) FRDisplay(n_ - 1);
}

void frmQRKWSpse::cmdSHOW_Click() {
    const long long id = fieldNumber(FRValue[FRSpouseId].Text());
    spouse_ = id < 0 ? 0 : static_cast<int>(std::min(id, 99999LL));
    ShowSpouseDATA();
}

void frmQRKWSpse::cmdLIST_Click() {
    const long long typed = fieldNumber(FRValue[FRSpouseId].Text());
    int id = typed > 0 && typed <= NameHeader.Highest ? static_cast<int>(typed) : 0;
    SelectName(id);
    if (ReplyKey == 27) return;
    spouse_ = id;
    ShowSpouseDATA();
}

// ---- keys ----

int frmQRKWSpse::editKindOf(int field) {
    switch (field) {
    case FRSpouseId:
        return EditNumber;
    case FRMarrDate:
    case FREndDate:
        return EditDate;
    default:
        return EditFreeText;
    }
}

void frmQRKWSpse::FRValue_GotFocus(int Index) {
    TextBox& t = FRValue[Index];
    focusField_ = Index;
    focusText_ = rtrim(t.Text());
    editKind_ = editKindOf(Index);
    t.setSelStart(0);
    t.setSelLength(editKind_ == EditDate ? 0 : static_cast<int>(focusText_.size()));
}

void frmQRKWSpse::FRValue_KeyDown(int Index, int& KeyCode, int Shift) {
    if (Index != focusField_ || editKind_ == EditFreeText) return;
    maskedKeyDown(FRValue[Index], KeyCode, Shift, editKind_);
}

void frmQRKWSpse::FRValue_KeyPress(int Index, int& KeyAscii) {
    if (Index == focusField_ && editKind_ != EditFreeText) KeyAscii = 0;
}

} // namespace forms
} // namespace kv
