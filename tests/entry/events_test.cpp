// The event form on the headless backend: the grid read from a person's event chain, the
// typing and moving rules of its columns, saving, adding, deleting and moving events with
// their long places and comments, and damaged chains and failed reads and allocations.
// Every stored change is read back from the datasets.
#include "formfix.h"

#include "base/state.h"
#include "base/tables.h"
#include "forms/frmQRKWEvnt.h"
#include "forms/frmQRKWNote.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recaccess.h"
#include "store/recno.h"
#include "store/setupstore.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace kvtest;
using Ids = std::vector<int>;
using Texts = std::vector<std::string>;

namespace {

struct Ev {
    Ev(std::string c, int y = 0, int m = 0, std::string p = "", int imp = 0, std::string mk = " ",
       int lp = 0)
        : code(std::move(c)), year(y), md(m), place(std::move(p)), importance(imp),
          mark(std::move(mk)), longPlace(lp) {}
    std::string code;
    int year, md;
    std::string place;
    int importance;
    std::string mark;
    int longPlace; // a long place record to name
};

// Writes the events as the person's chain, in order; returns their record numbers.
Ids writeEvents(int person, const std::vector<Ev>& evs) {
    Ids ids;
    for (const Ev& e : evs) {
        MiscRecId.Kind = chr(KindEvent);
        GetMiscRec(0);
        EXPECT_EQ(RetCode, -1);
        EventBuf.OwnerKind = chr(1);
        EventBuf.Owner = person;
        EventBuf.Code = padTo(e.code, 8);
        EventBuf.Year = e.year;
        EventBuf.MD = e.md;
        EventBuf.Place = padTo(e.place, 22);
        EventBuf.Importance = chr(e.importance);
        EventBuf.DateMark = e.mark;
        EventBuf.LongPlace = e.longPlace;
        EXPECT_TRUE(PutMiscRec());
        ids.push_back(MiscRecId.Id);
    }
    for (size_t i = 0; i + 1 < ids.size(); ++i) {
        GetMiscRec(ids[i]);
        EventBuf.Next = ids[i + 1];
        EXPECT_TRUE(PutMiscRec());
    }
    GetNameRec(person);
    PersonBuf.FirstEvent = ids.empty() ? 0 : ids[0];
    EXPECT_TRUE(PutNameRec());
    return ids;
}

// A long place record of an event (owner filled in later by the caller's event).
int writeLongPlace(const std::string& place) {
    MiscRecId.Kind = chr(KindLongPlace);
    GetMiscRec(0);
    EXPECT_EQ(RetCode, -1);
    LongPlaceBuf.OwnerKind = chr(KindEvent);
    LongPlaceBuf.Place = padTo(place, 41);
    EXPECT_TRUE(PutMiscRec());
    return MiscRecId.Id;
}

int firstEvent(int person) {
    GetNameRec(person);
    return PersonBuf.FirstEvent;
}

// The chain on disk, at most 20 records.
Ids eventChain(int person) {
    Ids out;
    for (int n = firstEvent(person); n != 0 && out.size() < 20; n = EventBuf.Next) {
        out.push_back(n);
        GetMiscRec(n);
        if (RetCode != -1) break;
    }
    return out;
}

Texts chainCodes(int person) {
    Texts out;
    for (int n : eventChain(person)) {
        GetMiscRec(n);
        out.push_back(rtrim(EventBuf.Code));
    }
    return out;
}

EventREC eventAt(int n) {
    GetMiscRec(n);
    EXPECT_EQ(RetCode, -1);
    return EventBuf;
}

int kindAt(int n) {
    GetMiscRec(n);
    return asc(MiscRecId.Kind);
}

struct EventsSession : EntrySession {
    explicit EventsSession(bool longPlaces = false) : EntrySession(longPlaces) {
        ann = addPerson({"Ann", "Lee", 1900, 101});
        other = addPerson({"Bob", "Lee", 1902, 101});
    }
    // The form as the update form opens it for a person.
    void open(int id) {
        int head = firstEvent(id), kind = 1;
        frmQRKWEvnt->ViewEVENTS(head, kind, id);
    }
    int ann = 0, other = 0;
};

forms::frmQRKWEvnt& ev() {
    return *frmQRKWEvnt.get();
}
Grid& grid() {
    return ev().grdEventLIST;
}
std::string cell(int r, int c) {
    return rtrim(grid().TextMatrix(r, c));
}
Texts rowCodes() {
    Texts out;
    for (int r = 1; r < grid().Rows(); ++r)
        out.push_back(cell(r, 1));
    return out;
}
CommandButton& eventButton(int i) {
    return ev().cmdButton[i];
}
Texts eventCaptions() {
    Texts out;
    for (int i = 0; i <= 5; ++i)
        out.push_back(eventButton(i).Visible() ? eventButton(i).Caption() : "-");
    return out;
}
void press(const std::string& caption) {
    for (int i = 0; i <= 5; ++i)
        if (eventButton(i).Visible() && eventButton(i).Caption() == caption)
            return hl::click(eventButton(i));
    ADD_FAILURE() << "no button " << caption;
}
void clickCell(int r, int c) {
    hl::clickCell(grid(), r, c);
}
void pickCode(const std::string& code) {
    hl::pick(ev().EventLIST, padTo(code, 8));
}
// Clicks the cell (the caret goes to 0) and types over it.
void typeInto(int r, int c, const std::string& text) {
    clickCell(r, c);
    hl::type(text);
}

const Texts Browse{"Change", "Add", "Delete", "Move", "Comments", "Return"};
const Texts Editing{"-", "-", "Save", "Cancel", "-", "-"};

} // namespace

TEST(EventForm, APersonWithoutEventsOpensOnOneUnknownRowAndCancelWritesNothing) {
    EventsSession s;
    const int highest = MiscHeader.Highest;
    s.open(s.ann);
    ASSERT_TRUE(frmQRKWEvnt.Loaded());
    EXPECT_EQ(ev().Caption(), "QRKWEVNT - Event Information");
    EXPECT_EQ(FormBits[3] & 8, 8);
    EXPECT_TRUE(ev().editing());
    EXPECT_EQ(eventCaptions(), Editing);
    EXPECT_EQ(ev().NumEvnts.Text(), "1");
    EXPECT_EQ(grid().Rows(), 2);
    EXPECT_EQ((Texts{cell(1, 1), cell(1, 2), cell(1, 3), cell(1, 4), cell(1, 5), cell(1, 6)}),
              (Texts{"UNKNOWN", "0", "N", "00-00-0000", "", ""}));
    EXPECT_EQ(cell(1, 7), "Unknown event");
    EXPECT_EQ(grid().TextMatrix(0, 6), "               Place");
    EXPECT_TRUE(ev().EventLIST.Visible()) << "the code list lies over the Event cell";
    EXPECT_EQ(ev().EventLIST.Text(), "UNKNOWN ");

    hl::pressKey(vbKeyEscape); // Cancel on the only, new row
    EXPECT_FALSE(frmQRKWEvnt.Loaded());
    EXPECT_EQ(FormBits[3] & 8, 0);
    EXPECT_EQ(MiscHeader.Highest, highest);
    EXPECT_EQ(firstEvent(s.ann), 0);
    EXPECT_TRUE(s.takeShown().empty());
}

TEST(EventForm, EntersEventsAndFindsThemInTheSameOrderAfterARestart) {
    EventsSession s;
    s.open(s.ann);
    pickCode("BIRTH");
    EXPECT_EQ(cell(1, 7), "Birth");
    typeInto(1, 4, "03151900");
    typeInto(1, 6, "Leeds, Yorkshire");
    typeInto(1, 2, "5");
    typeInto(1, 5, "?");
    press("Save");
    EXPECT_EQ(eventCaptions(), Browse);
    EXPECT_FALSE(ev().editing());
    const Ids first = eventChain(s.ann);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(ev().rowRecord(1), first[0]);
    EventREC birth = eventAt(first[0]);
    EXPECT_EQ(rtrim(birth.Code), "BIRTH");
    EXPECT_EQ(birth.Year, 1900);
    EXPECT_EQ(birth.MD, 315);
    EXPECT_EQ(rtrim(birth.Place), "Leeds, Yorkshire");
    EXPECT_EQ(asc(birth.Importance), 5);
    EXPECT_EQ(birth.DateMark, "?");
    EXPECT_EQ(asc(birth.OwnerKind), 1);
    EXPECT_EQ(birth.Owner, s.ann);
    EXPECT_EQ(birth.Next, 0);
    EXPECT_EQ(birth.Kept, 0) << "a new event is written with the edited flag 0";

    // Add goes in above the current row: burial above birth, then the two in between.
    press("Add");
    EXPECT_EQ(grid().Rows(), 3);
    EXPECT_EQ(cell(2, 1), "BIRTH");
    EXPECT_EQ(cell(1, 0), "");
    pickCode("BURIAL");
    typeInto(1, 6, "St Mary");
    press("Save");
    EXPECT_EQ(cell(1, 0), " 1");
    EXPECT_EQ(cell(2, 0), " 2");
    EXPECT_EQ(chainCodes(s.ann), (Texts{"BURIAL", "BIRTH"}));
    clickCell(2, 1);
    press("Add"); // above birth: between burial and birth
    pickCode("OCCUPATN");
    press("Save");
    clickCell(2, 1);
    press("Add");
    pickCode("BAPTISM");
    press("Save");
    EXPECT_EQ(chainCodes(s.ann), (Texts{"BURIAL", "BAPTISM", "OCCUPATN", "BIRTH"}));
    EXPECT_EQ(ev().NumEvnts.Text(), "4");
    EXPECT_EQ(rowCodes(), (Texts{"BURIAL", "BAPTISM", "OCCUPATN", "BIRTH"}));

    press("Return");
    EXPECT_FALSE(frmQRKWEvnt.Loaded());
    s.reopen();
    s.open(s.ann);
    EXPECT_EQ(rowCodes(), (Texts{"BURIAL", "BAPTISM", "OCCUPATN", "BIRTH"}));
    EXPECT_EQ((Texts{cell(4, 2), cell(4, 3), cell(4, 4), cell(4, 5), cell(4, 6)}),
              (Texts{"5", "N", "03-15-1900", "?", "Leeds, Yorkshire"}));
    EXPECT_EQ(cell(2, 7), "Baptism");
    EXPECT_TRUE(s.takeShown().empty());
}

TEST(EventForm, ColumnsTakeOnlyTheirCharactersAndCountAsEditedOnlyWhenChanged) {
    EventsSession s;
    writeEvents(s.ann, {{"BIRTH", 1900, 101, "Leeds", 3, "!"}});
    s.open(s.ann);
    EXPECT_EQ(ev().eventCount(), 1);
    EXPECT_EQ(eventCaptions(), Browse);
    struct Case {
        const char* name;
        int col;
        std::string typed, cell;
    };
    const Case cases[] = {
        {"IMP: a digit replaces the cell", 2, "7", "7"},
        {"IMP: a blank replaces the cell", 2, " ", ""},
        {"IMP: any other key blanks it", 2, "x", ""},
        {"IMP: the last key counts", 2, "42", "2"},
        {"ST: ? is taken", 5, "?", "?"},
        {"ST: * is taken", 5, "*", "*"},
        {"ST: a blank is taken", 5, " ", ""},
        {"ST: any other key blanks it", 5, "a", ""},
        {"Event: the first letters typed pick a code", 1, "bu", "BURIAL"},
        {"Event: the same letter again steps on", 1, "bb", "BAPTISM"},
        {"Event: a key no code starts with changes nothing", 1, "#", "BIRTH"},
        {"Date: digits go over the mask", 4, "12251901", "12-25-1901"},
        {"Date: a letter changes nothing", 4, "x", "01-01-1900"},
        {"Place: typing from the caret replaces the rest", 6, "York", "York"},
        {"Place: Backspace steps back and blanks", 6, "Yorkx\b", "York"},
        {"Place: the characters of the navigation key codes", 6, "%&'(.", "%&'(."},
        {"Place: a Tab types nothing", 6, "\t", "Leeds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        press("Change");
        EXPECT_EQ(eventCaptions(), Editing);
        typeInto(1, c.col, c.typed);
        EXPECT_EQ(cell(1, c.col), c.cell);
        press("Cancel");
        EXPECT_EQ((Texts{cell(1, 1), cell(1, 2), cell(1, 4), cell(1, 5), cell(1, 6)}),
                  (Texts{"BIRTH", "3", "01-01-1900", "!", "Leeds"}));
    }
    // A key that leaves the text as it was does not mark the row; one that changes it does.
    press("Return");
    s.open(s.ann);
    EventREC before = eventAt(ev().rowRecord(1));
    press("Change");
    typeInto(1, 2, "3");
    EXPECT_EQ(ev().rowEdited(1), 0);
    press("Save");
    EXPECT_EQ(eventAt(ev().rowRecord(1)).Kept, 0);
    press("Change");
    typeInto(1, 6, "%&'(.");
    press("Save");
    EventREC after = eventAt(ev().rowRecord(1));
    EXPECT_EQ(after.Kept, -1) << "a changed cell of a saved event";
    EXPECT_EQ(rtrim(after.Place), "%&'(.");
    EXPECT_EQ(after.Year, before.Year);
    EXPECT_TRUE(s.takeShown().empty());
}

TEST(EventForm, TabAndArrowsSkipTheCommentAndDescriptionColumns) {
    EventsSession s;
    writeEvents(s.ann, {{"BIRTH", 1900, 101, "Leeds"}});
    s.open(s.ann);
    press("Change");
    struct Case {
        int from, key, to;
    };
    const Case keys[] = {
        {1, vbKeyTab, 2},  {2, vbKeyTab, 4},   {4, vbKeyTab, 5},   {5, vbKeyTab, 6},
        {6, vbKeyTab, 6},  {6, vbKeyRight, 6}, {2, vbKeyRight, 4}, {4, vbKeyLeft, 2},
        {1, vbKeyLeft, 1}, {6, vbKeyLeft, 5},  {4, vbKeyUp, 4},    {4, vbKeyDown, 4},
    };
    for (const Case& c : keys) {
        SCOPED_TRACE(std::to_string(c.from) + " key " + std::to_string(c.key));
        clickCell(1, c.from);
        hl::pressKey(c.key);
        EXPECT_EQ(ev().currentColumn(), c.to);
        EXPECT_EQ(grid().Col(), c.to);
        EXPECT_EQ(grid().Row(), 1);
        EXPECT_EQ(Screen.ActiveControl(), &grid()) << "the key stayed in the grid";
        EXPECT_EQ(ev().EventLIST.zPosition() > grid().zPosition(), c.to == 1);
    }
    // A click on COM makes Date current, on Description Place, on the row number Event; the
    // caret of the clicked column goes back to 0, and Tab back into a column keeps its caret.
    const std::pair<int, int> clicks[] = {{3, 4}, {7, 6}, {0, 1}};
    for (auto [clicked, current] : clicks) {
        clickCell(1, clicked);
        EXPECT_EQ(ev().currentColumn(), current) << "clicked " << clicked;
    }
    typeInto(1, 6, "Hull");
    EXPECT_EQ(ev().caret(6), 4);
    clickCell(1, 5);
    hl::pressKey(vbKeyTab);
    hl::type("s");
    EXPECT_EQ(cell(1, 6), "Hulls");
    clickCell(1, 6);
    EXPECT_EQ(ev().caret(6), 0);
    hl::pressKey(vbKeyEscape); // Cancel
    EXPECT_EQ(eventCaptions(), Browse);
    EXPECT_EQ(cell(1, 6), "Leeds");
    press("Move");
    hl::pressKey(vbKeyEscape); // End
    EXPECT_EQ(eventCaptions(), Browse);
}

TEST(EventForm, LongPlacesAreMadeReusedAndFreed) {
    EventsSession s(true);
    writeEvents(s.ann, {{"BIRTH", 1900, 101, "Leeds"}});
    s.open(s.ann);
    const std::string longPlace = "Saint Mary's Church, Lower Slaughter"; // 36 characters
    press("Change");
    typeInto(1, 6, longPlace);
    press("Save");
    const int event = ev().rowRecord(1);
    EventREC e = eventAt(event);
    ASSERT_NE(e.LongPlace, 0);
    EXPECT_EQ(e.Place, longPlace.substr(0, 22));
    EXPECT_EQ(ev().rowLongPlace(1), e.LongPlace);
    GetMiscRec(e.LongPlace);
    EXPECT_EQ(asc(MiscRecId.Kind), KindLongPlace);
    EXPECT_EQ(asc(LongPlaceBuf.OwnerKind), 6);
    EXPECT_EQ(LongPlaceBuf.Owner, event);
    EXPECT_EQ(LongPlaceBuf.Place, padTo(longPlace, 41));

    // Saved again, the same record holds the place; the dataset does not grow.
    const int highest = MiscHeader.Highest;
    press("Change");
    typeInto(1, 6, longPlace + " Hall");
    press("Save");
    EXPECT_EQ(eventAt(event).LongPlace, e.LongPlace);
    EXPECT_EQ(MiscHeader.Highest, highest);
    GetMiscRec(e.LongPlace);
    EXPECT_EQ(rtrim(LongPlaceBuf.Place), longPlace + " Hall");

    // After a restart the grid shows the long place.
    press("Return");
    s.reopen();
    s.open(s.ann);
    EXPECT_EQ(cell(1, 6), longPlace + " Hall");

    // Shortened to 22 characters the place goes back into the event and the record is freed.
    press("Change");
    typeInto(1, 6, "Lower Slaughter, Glos.");
    press("Save");
    EXPECT_EQ(eventAt(event).LongPlace, 0);
    EXPECT_EQ(eventAt(event).Place, "Lower Slaughter, Glos.");
    EXPECT_EQ(kindAt(e.LongPlace), KindFree);
    EXPECT_EQ(ev().rowLongPlace(1), 0);
    EXPECT_TRUE(s.takeShown().empty());
}

TEST(EventForm, WithoutLongPlacesAPlaceIsCutTo22AndAnOldLongPlaceIsFreed) {
    EventsSession s(false);
    const int place = writeLongPlace("Saint Mary's Church, Lower Slaughter");
    const Ids ids =
        writeEvents(s.ann, {{"BURIAL", 1980, 101, "Saint Mary's Church, L", 0, " ", place}});
    s.open(s.ann);
    EXPECT_EQ(cell(1, 6), "Saint Mary's Church, Lower Slaughter");
    press("Change");
    press("Save");
    EXPECT_EQ(eventAt(ids[0]).LongPlace, 0);
    EXPECT_EQ(eventAt(ids[0]).Place, "Saint Mary's Church, L");
    EXPECT_EQ(kindAt(place), KindFree);
    EXPECT_EQ(cell(1, 6), "Saint Mary's Church, L") << "the grid shows what was stored";
}

TEST(EventForm, DeletingEventsKeepsTheChainAndFreesCommentsAndPlaces) {
    EventsSession s(true);
    const int place = writeLongPlace("Saint Mary's Church, Lower Slaughter");
    Ids ids = writeEvents(s.ann, {{"BIRTH"}, {"BAPTISM", 0, 0, "", 0, " ", place}, {"DEATH"}});
    // Two comment records on the baptism.
    Ids comments;
    for (int i = 0; i < 2; ++i) {
        MiscRecId.Kind = chr(KindComment);
        GetMiscRec(0);
        CommentBuf.OwnerKind = chr(6);
        CommentBuf.Owner = ids[1];
        CommentBuf.Text = padTo("note", 38);
        EXPECT_TRUE(PutMiscRec());
        comments.push_back(MiscRecId.Id);
    }
    GetMiscRec(comments[0]);
    CommentBuf.Next = comments[1];
    EXPECT_TRUE(PutMiscRec());
    GetMiscRec(ids[1]);
    EventBuf.FirstComment = comments[0];
    EXPECT_TRUE(PutMiscRec());

    s.open(s.ann);
    EXPECT_EQ(cell(2, 3), answerKey(1));
    EXPECT_EQ(cell(1, 3), answerKey(2));
    clickCell(2, 2);
    s.reply("N"); // not deleted
    press("Delete");
    EXPECT_EQ(s.takeShown(), (Texts{"UPDTM007"}));
    EXPECT_EQ(chainCodes(s.ann), (Texts{"BIRTH", "BAPTISM", "DEATH"}));
    s.reply("Y");
    s.reply("N"); // the comments keep it
    press("Delete");
    EXPECT_EQ(s.takeShown(), (Texts{"UPDTM007", "UPDTM009"}));
    EXPECT_EQ(ev().eventCount(), 3);
    EXPECT_EQ(eventCaptions(), Browse);

    s.reply("Y");
    s.reply("Y");
    press("Delete");
    EXPECT_EQ(chainCodes(s.ann), (Texts{"BIRTH", "DEATH"}));
    EXPECT_EQ(rowCodes(), (Texts{"BIRTH", "DEATH"}));
    EXPECT_EQ(cell(2, 0), " 2");
    for (int n : {ids[1], comments[0], comments[1], place})
        EXPECT_EQ(kindAt(n), KindFree) << "record " << n;
    EXPECT_EQ(ev().currentRow(), 2);

    // The last row: the row above becomes current.
    s.reply("Y");
    press("Delete");
    EXPECT_EQ(chainCodes(s.ann), (Texts{"BIRTH"}));
    EXPECT_EQ(ev().currentRow(), 1);
    EXPECT_EQ(eventAt(ids[0]).Next, 0);

    // The only event: the person has none and the form closes.
    s.reply("Y");
    press("Delete");
    EXPECT_FALSE(frmQRKWEvnt.Loaded());
    EXPECT_EQ(firstEvent(s.ann), 0);
    EXPECT_EQ(kindAt(ids[0]), KindFree);
    EXPECT_EQ(s.takeShown(), (Texts{"UPDTM007", "UPDTM009", "UPDTM007", "UPDTM007"}));
}

TEST(EventForm, MovingEventsChangesTheChainHeadAndTheLinks) {
    EventsSession s;
    const Ids ids = writeEvents(s.ann, {{"BIRTH"}, {"BAPTISM"}, {"DEATH"}});
    s.open(s.ann);
    clickCell(2, 1);
    press("Move");
    EXPECT_EQ(eventCaptions(), (Texts{"-", "-", "Move Up", "End", "Move Down", "-"}));
    press("Move Up"); // row 2 becomes the head
    EXPECT_EQ(firstEvent(s.ann), ids[1]);
    EXPECT_EQ(chainCodes(s.ann), (Texts{"BAPTISM", "BIRTH", "DEATH"}));
    EXPECT_EQ(rowCodes(), (Texts{"BAPTISM", "BIRTH", "DEATH"}));
    EXPECT_EQ(ev().currentRow(), 1);
    const Texts before = chainCodes(s.ann);
    press("Move Up"); // row 1: nothing happens
    EXPECT_EQ(chainCodes(s.ann), before);
    press("Move Down"); // row 1 goes down: the second event becomes the head
    EXPECT_EQ(firstEvent(s.ann), ids[0]);
    EXPECT_EQ(chainCodes(s.ann), (Texts{"BIRTH", "BAPTISM", "DEATH"}));
    press("Move Down");
    EXPECT_EQ(chainCodes(s.ann), (Texts{"BIRTH", "DEATH", "BAPTISM"}));
    EXPECT_EQ(ev().currentRow(), 3);
    press("Move Down"); // the last row: nothing happens
    EXPECT_EQ(chainCodes(s.ann), (Texts{"BIRTH", "DEATH", "BAPTISM"}));
    EXPECT_EQ(rowCodes(), (Texts{"BIRTH", "DEATH", "BAPTISM"}));
    EXPECT_EQ(eventAt(ids[1]).Next, 0);
    press("End");
    EXPECT_EQ(eventCaptions(), Browse);
    // Saved rows carry their records with them: saving the moved row keeps the order.
    press("Change");
    press("Save");
    EXPECT_EQ(chainCodes(s.ann), (Texts{"BIRTH", "DEATH", "BAPTISM"}));
    EXPECT_TRUE(s.takeShown().empty());
}

TEST(EventForm, ChangeAndCancelAfterAnAddRestoreTheRowAndRemoveNothing) {
    EventsSession s;
    writeEvents(s.ann, {{"BIRTH", 1900, 101, "Leeds"}, {"DEATH", 1970, 101, "York"}});
    s.open(s.ann);
    press("Add");
    pickCode("CENSUS");
    press("Save");
    clickCell(3, 6);
    press("Change");
    typeInto(3, 6, "Hull");
    press("Cancel");
    EXPECT_EQ(rowCodes(), (Texts{"CENSUS", "BIRTH", "DEATH"}));
    EXPECT_EQ(cell(3, 6), "York");
    press("Add"); // above row 3, then cancelled: the row goes again
    EXPECT_EQ(ev().eventCount(), 4);
    hl::pressKey(vbKeyEscape);
    EXPECT_EQ(rowCodes(), (Texts{"CENSUS", "BIRTH", "DEATH"}));
    EXPECT_EQ(chainCodes(s.ann), (Texts{"CENSUS", "BIRTH", "DEATH"}));
}

TEST(EventForm, AChainThatRunsBackIntoItselfIsShownUpToTheLoopAndReported) {
    EventsSession s;
    const Ids ids = writeEvents(s.ann, {{"BIRTH"}, {"BAPTISM"}, {"DEATH"}});
    GetMiscRec(ids[2]);
    EventBuf.Next = ids[1]; // DEATH leads back to BAPTISM
    EXPECT_TRUE(PutMiscRec());
    s.reply("\r");
    s.open(s.ann);
    EXPECT_EQ(s.takeShown(), (Texts{"UPDTM060"}));
    EXPECT_EQ(ev().eventCount(), 3);
    EXPECT_EQ(rowCodes(), (Texts{"BIRTH", "BAPTISM", "DEATH"}));
    // Saving the last row ends the chain there.
    clickCell(3, 1);
    press("Change");
    press("Save");
    EXPECT_EQ(eventAt(ids[2]).Next, 0);
    press("Return");

    // A chain that leads into a record of another kind ends before it.
    const int place = writeLongPlace("Leeds");
    GetMiscRec(ids[2]);
    EventBuf.Next = place;
    EXPECT_TRUE(PutMiscRec());
    s.reply("\r");
    s.open(s.ann);
    EXPECT_EQ(s.takeShown(), (Texts{"UPDTM060"}));
    EXPECT_EQ(rowCodes(), (Texts{"BIRTH", "BAPTISM", "DEATH"}));
}

TEST(EventForm, SavingWithAPersonThatCannotBeReadWritesNoPersonRecord) {
    EventsSession s;
    // The form opened for an owner the file does not hold, while PersonBuf holds Bob.
    int head = 0, kind = 1, missing = 99;
    frmQRKWEvnt->ViewEVENTS(head, kind, missing);
    GetNameRec(s.other);
    const std::string bobBefore = encodeNameREC(PersonBuf);
    pickCode("BIRTH");
    s.reply("\r");
    s.reply("\r");
    press("Save");
    EXPECT_EQ(s.takeShown(), (Texts{"XXXXM050", "XXXXM098"}));
    GetNameRec(s.other);
    EXPECT_EQ(encodeNameREC(PersonBuf), bobBefore) << "no other person got the event";
}

TEST(EventForm, FailedReadsStopDeletesAndMovesBeforeAnyWrite) {
    EventsSession s;
    const Ids ids = writeEvents(s.ann, {{"BIRTH"}, {"BAPTISM"}, {"DEATH"}});
    s.open(s.ann);
    // The dataset is cut short behind the form: the last event can no longer be read.
    namespace fs = std::filesystem;
    const std::string path = nativePath(setupFilePath(3));
    fs::resize_file(path, static_cast<uintmax_t>(RecNoToLong(ids[2])) * MiscRecLen);
    auto bytes = [&] { return s.readFile(fs::path(path).filename()); };
    const std::string kept = bytes();

    struct Case {
        const char* name;
        int row;
        const char* button;
        Texts replies;
    };
    const Case cases[] = {
        {"Move Up of the unreadable event", 3, "Move Up", {"\r"}},
        {"Move Down onto the unreadable event", 2, "Move Down", {"\r"}},
        {"Delete of the unreadable event", 3, "Delete", {"Y", "\r"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clickCell(c.row, 1);
        for (const auto& r : c.replies)
            s.reply(r);
        if (std::string(c.button) != "Delete") press("Move");
        press(c.button);
        const Texts shown = s.takeShown();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), "XXXXM098");
        EXPECT_EQ(bytes(), kept) << "nothing was written";
        EXPECT_EQ(rowCodes(), (Texts{"BIRTH", "BAPTISM", "DEATH"}));
        if (eventCaptions() != Browse) press("End");
    }
}

TEST(EventForm, AFailedLongPlaceAllocationKeepsTheEventRecord) {
    EventsSession s(true);
    const Ids ids = writeEvents(s.ann, {{"BIRTH", 1900, 101, "Leeds"}});
    s.open(s.ann);
    // A free chain whose head names a record in use: the store refuses every allocation.
    MiscHeader.FreeHead = ids[0];
    MiscHeader.FreeCount = 1;
    press("Change");
    typeInto(1, 6, "Saint Mary's Church, Lower Slaughter");
    s.reply("\r");
    s.reply("\r");
    press("Save");
    const Texts shown = s.takeShown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "XXXXM091");
    EXPECT_EQ(shown.back(), "XXXXM098");
    EXPECT_EQ(kindAt(ids[0]), KindEvent) << "the event was not overwritten";
    EventREC e = eventAt(ids[0]);
    EXPECT_EQ(rtrim(e.Code), "BIRTH");
    EXPECT_EQ(e.LongPlace, 0);
    EXPECT_EQ(e.Place, "Saint Mary's Church, L");
    EXPECT_EQ(cell(1, 6), "Saint Mary's Church, L") << "the grid shows what was stored";
    EXPECT_EQ(firstEvent(s.ann), ids[0]);
}

TEST(EventForm, CommentsOfAnEventGoThroughTheCommentsForm) {
    EventsSession s;
    const Ids ids = writeEvents(s.ann, {{"BIRTH", 1900, 101, "Leeds"}, {"DEATH"}});
    s.open(s.ann);
    clickCell(2, 4);
    press("Comments");
    ASSERT_TRUE(frmQRKWNote.Loaded());
    EXPECT_EQ(frmQRKWNote->ownerKind(), 6);
    EXPECT_EQ(frmQRKWNote->ownerId(), ids[1]);
    EXPECT_FALSE(ev().Enabled()) << "the event form waits for its comments";
    hl::type(frmQRKWNote->txtNOTES, "Buried the next day.");
    hl::click(frmQRKWNote->cmdSAVE); // the save closes the family file
    hl::click(frmQRKWNote->cmdRETURN);
    EXPECT_FALSE(frmQRKWNote.Loaded());
    EXPECT_TRUE(ev().Enabled());
    EXPECT_EQ(SysState.FamilyOpen, -1) << "opened again on activation";
    EXPECT_EQ(cell(2, 3), "Y");
    EXPECT_EQ(eventCaptions(), Browse);
    const int head = eventAt(ids[1]).FirstComment;
    ASSERT_NE(head, 0);

    // A save of the event keeps its comments.
    press("Change");
    typeInto(2, 6, "York");
    press("Save");
    EXPECT_EQ(eventAt(ids[1]).FirstComment, head);
    EXPECT_TRUE(s.takeShown().empty());
}

TEST(EventForm, TheUpdateFormOpensTheEventsOfItsPersonAndWaitsForThem) {
    UpdateSession s;
    s.open();
    showId("3");
    hl::click(button(5)); // Other
    ASSERT_EQ(button(3).Caption(), "Events");
    EXPECT_TRUE(button(3).Enabled());
    EXPECT_FALSE(button(3).FontBold()) << "no events yet";
    hl::click(button(3));
    ASSERT_TRUE(frmQRKWEvnt.Loaded());
    EXPECT_FALSE(form().Enabled());
    EXPECT_EQ(ev().Top(), form().Top() + 2700);
    pickCode("BIRTH");
    typeInto(1, 4, "03011850");
    press("Save");
    press("Return");
    EXPECT_FALSE(frmQRKWEvnt.Loaded());
    EXPECT_TRUE(form().Enabled());
    EXPECT_EQ(Screen.ActiveForm(), &form());
    EXPECT_TRUE(button(3).FontBold()) << "the person has events now";

    s.closeAndReopen();
    EXPECT_EQ(chainCodes(Al), (Texts{"BIRTH"}));
    EXPECT_EQ(eventAt(eventChain(Al)[0]).Year, 1850);
}

TEST(EventForm, TheShippedEventTableHoldsTheCommonEventsWithTheirGedcomTags) {
    EventsSession s;
    const std::pair<const char*, const char*> events[] = {
        {"UNKNOWN", "EVEN"},  {"BIRTH", "BIRT"},    {"BAPTISM", "BAPM"},  {"CHRISTEN", "CHR "},
        {"DEATH", "DEAT"},    {"BURIAL", "BURI"},   {"MARRIAGE", "MARR"}, {"RESIDENC", "RESI"},
        {"OCCUPATN", "OCCU"}, {"EMIGRATN", "EMIG"}, {"IMMIGRAT", "IMMI"}, {"CENSUS", "CENS"},
        {"PROBATE", "PROB"},  {"WILL", "WILL"},     {"GRADUATN", "GRAD"}, {"RETIRED", "RETI"},
    };
    for (auto [code, tag] : events) {
        SCOPED_TRACE(code);
        const auto& t = EventTable;
        auto it = std::find_if(t.begin() + 1, t.end(),
                               [&](const std::string& e) { return rtrim(e.substr(0, 8)) == code; });
        ASSERT_NE(it, t.end());
        EXPECT_EQ(it->substr(8, 4), tag);
        EXPECT_GT(it->size(), 12u) << "a description from character 13";
    }
}

TEST(EventForm, WorksByKeyboardAlone) {
    EventsSession s;
    s.open(s.ann); // no events: a new row in edit mode on the Event column
    ASSERT_TRUE(ev().editing());
    EXPECT_EQ(ev().ActiveControl(), &grid());
    hl::pressKey(vbKeyF1 + 3); // F4 opens the code list
    EXPECT_TRUE(ev().EventLIST.DroppedDown());
    EXPECT_EQ(ev().ActiveControl(), &ev().EventLIST);
    hl::type("bu"); // the first letters pick the code
    EXPECT_EQ(cell(1, 1), "BURIAL");
    EXPECT_EQ(cell(1, 7), "Burial");
    hl::focus(grid());
    hl::pressKey(vbKeyDown, vbAltMask); // Alt+Down too
    EXPECT_TRUE(ev().EventLIST.DroppedDown());
    hl::pressKey(vbKeyDown); // the next code in the list
    EXPECT_EQ(cell(1, 1), "CENSUS");
    hl::focus(grid());
    hl::pressKey(vbKeyTab); // Tab moves between the cells while editing
    EXPECT_EQ(ev().currentColumn(), 2);
    EXPECT_EQ(ev().ActiveControl(), &grid());
    hl::pressKey(vbKeyReturn); // Enter saves
    EXPECT_FALSE(ev().editing());
    EXPECT_EQ(chainCodes(s.ann), (Texts{"CENSUS"}));
    // Browse mode: Tab reaches the buttons, Enter there presses one, Esc leaves the form.
    hl::pressKey(vbKeyTab);
    EXPECT_EQ(ev().ActiveControl(), &eventButton(0));
    hl::pressKey(vbKeyTab);
    EXPECT_EQ(ev().ActiveControl(), &eventButton(1));
    hl::pressKey(vbKeyEscape);
    EXPECT_FALSE(frmQRKWEvnt.Loaded());
    EXPECT_TRUE(s.takeShown().empty());
}

TEST(EventForm, AnEventWithoutACodeOrWithAnImpossibleDateIsNotSaved) {
    EventsSession s;
    writeEvents(s.ann, {{"", 1900, 101, "Leeds"}}); // as an earlier build could store it
    s.open(s.ann);
    press("Change");
    s.reply(" ");
    press("Save");
    EXPECT_EQ(s.takeShown(), Texts{"XXXXM057"});
    EXPECT_TRUE(ev().editing());
    EXPECT_EQ(ev().currentColumn(), 1);
    hl::type("b");
    EXPECT_EQ(cell(1, 1), "BAPTISM");
    typeInto(1, 4, "1920"); // month 19 of MM-DD-YYYY
    EXPECT_EQ(cell(1, 4), "19-20-1900");
    s.reply(" ");
    hl::pressKey(vbKeyTab);
    EXPECT_EQ(s.takeShown(), Texts{"XXXXM048"});
    EXPECT_EQ(ev().currentColumn(), 4) << "the date keeps its column";
    s.reply(" ");
    press("Save");
    EXPECT_EQ(s.takeShown(), Texts{"XXXXM048"});
    EXPECT_TRUE(ev().editing());
    clickCell(1, 4);
    hl::type("0229"); // 1900 is no leap year
    s.reply(" ");
    press("Save");
    EXPECT_EQ(s.takeShown(), Texts{"XXXXM048"});
    clickCell(1, 4);
    hl::type("02281900");
    press("Save");
    EXPECT_FALSE(ev().editing());
    EXPECT_EQ(chainCodes(s.ann), (Texts{"BAPTISM"}));
    EXPECT_TRUE(s.takeShown().empty());
}
