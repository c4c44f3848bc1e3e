// The table of every save of the program. Each row lays out a small old state, then its save
// runs in a child process killed before each change it makes on disk, and again with a
// write fault at each write. After each run the next start opens the family file (which
// finishes a journal left behind), and the files must hold the old state or the new one,
// with every chain, free chain and header of the family file sound.
//
// A new save joins the table: add a row to Saves below (or to a table of its own kind built
// through addSaveRows).
#include "saves/savetable.h"

#include "entry/companionfix.h"
#include "entry/formfix.h"
#include "support/reportfix.h"

#include "base/initfile.h"
#include "base/programentry.h"
#include "output/optvalues.h"
#include "output/rptdefs.h"
#include "platform/files.h"
#include "store/setupstore.h"

#include "dialogs/frmQRKWMsgD.h"
#include "exchange/longaddr.h"
#include "forms/frmQRKWAdrs.h"
#include "forms/frmQRKWChld.h"
#include "forms/frmQRKWFFDF.h"
#include "main/mnuQRKWMain.h"
#include "main/startup.h"
#include "base/helppages.h"
#include "forms/frmQRKWMisc.h"
#include "forms/frmQRKWEvnt.h"
#include "forms/frmQRKWNote.h"
#include "forms/frmQRKWPare.h"
#include "forms/frmQRKWSpse.h"
#include "store/chains.h"
#include "store/fambuffers.h"
#include "platform/text.h"
#include "store/recaccess.h"

namespace kvtest {

namespace {

// Cy's events: birth, baptism, death, written through the store.
void writeEvents(int person) {
    OpenFamilyFile("WRITE");
    int next = 0;
    for (const char* code : {"DEATH", "BAPTISM", "BIRTH"}) {
        MiscRecId.Kind = chr(KindEvent);
        GetMiscRec(0);
        EventBuf.OwnerKind = chr(1);
        EventBuf.Owner = person;
        EventBuf.Code = padTo(code, 8);
        EventBuf.Next = next;
        EXPECT_TRUE(PutMiscRec());
        next = MiscRecId.Id;
    }
    GetNameRec(person);
    PersonBuf.FirstEvent = next;
    EXPECT_TRUE(PutNameRec());
    CloseFamilyFile();
}

forms::frmQRKWEvnt& events() {
    return *frmQRKWEvnt.get();
}

void pressEvent(const std::string& caption) {
    for (int i = 0; i <= 5; ++i)
        if (events().cmdButton[i].Visible() && events().cmdButton[i].Caption() == caption)
            return hl::click(events().cmdButton[i]);
    throw std::runtime_error("no event button " + caption);
}

void openEvents(int person) {
    GetNameRec(person);
    int head = PersonBuf.FirstEvent, kind = 1;
    frmQRKWEvnt->ViewEVENTS(head, kind, person);
}

void openComments(int person) {
    showId(std::to_string(person));
    hl::click(button(5)); // Other
    hl::click(button(2)); // Notes
    if (!frmQRKWNote.Loaded()) throw std::runtime_error("no comments form");
}

// Cy's comment as typed on the comments form and saved there.
void saveComment(const std::string& text) {
    openComments(Cy);
    frmQRKWNote->txtNOTES.setText(text);
    hl::click(frmQRKWNote->cmdSAVE);
}

// Bo and Ed married in Cork, saved on the spouse form.
void addFamilyOnTheForm(UpdateSession& s) {
    s.open();
    showId(std::to_string(Bo));
    hl::click(button(4)); // Spouse
    forms::frmQRKWSpse& f = *frmQRKWSpse;
    hl::click(f.cmdFRMNU[1]); // Add Spouse
    retype(f.FRValue[forms::FRSpouseId], std::to_string(Ed));
    retype(f.FRValue[forms::FRMarrPlace], "Cork");
    hl::click(f.cmdBUTTON[1]); // Save
    frmQRKWSpse.Unload();
    hl::click(frmQRKWUPDT->cmdNRMNU[5]);
}

// The update form's session, its family file closed; fill lays out more of the old state.
std::unique_ptr<Session> updateSession(const std::function<void(UpdateSession&)>& fill = {}) {
    auto s = std::make_unique<UpdateSession>();
    if (fill) fill(*s);
    return s;
}

// The old state of the comment rows: Cy with a saved comment, the forms closed.
std::unique_ptr<Session> personWithComment(const std::string& text) {
    return updateSession([text](UpdateSession& s) {
        s.open();
        saveComment(text);
        frmQRKWNote.Unload();
        hl::click(frmQRKWUPDT->cmdNRMNU[5]);
    });
}

// A save on the open update form, which is closed at the end (closing stamps the file).
std::function<void(Session&)> onUpdateForm(const std::function<void()>& save) {
    return [save](Session& s) {
        static_cast<UpdateSession&>(s).open();
        save();
        auto unload = [](auto& f) {
            if (f.Loaded()) f.Unload();
        };
        unload(frmQRKWNote);
        unload(frmQRKWEvnt);
        unload(frmQRKWChld);
        unload(frmQRKWPare);
        unload(frmQRKWSpse);
        unload(frmQRKWAdrs);
        unload(frmQRKWMisc);
        if (frmQRKWUPDT.Loaded()) hl::click(frmQRKWUPDT->cmdNRMNU[5]);
    };
}

const bool registered = addSaveRows({
    {"person save that moves a child in its parents' chains", [] { return updateSession(); },
     onUpdateForm([] {
         showId("5");
         startEditing();
         hl::focus(box(forms::BoxBirthDate));
         hl::type("04011851");
         retype(box(forms::BoxBirthPlace), "Dublin");
         hl::click(button(1)); // Save
     })},
    {"child move on the children form", [] { return updateSession(); },
     onUpdateForm([] {
         showId("3");
         hl::click(button(2));                 // Parents
         hl::click(frmQRKWPare->CMDButton[3]); // their children
         forms::frmQRKWChld& c = *frmQRKWChld;
         hl::pick(c.lstBOX, 2);
         hl::click(c.CMDButton[1]);
         hl::pressKey(vbKeyUp);
         hl::click(c.CMDButton[0]); // Save Move
     })},
    {"event add", [] { return updateSession(); },
     onUpdateForm([] {
         openEvents(Cy);
         hl::pick(events().EventLIST, padTo("BIRTH", 8));
         hl::clickCell(events().grdEventLIST, 1, 4);
         hl::type("03151854");
         hl::clickCell(events().grdEventLIST, 1, 6);
         hl::type("Leeds, Yorkshire");
         pressEvent("Save");
     })},
    {"event add that takes a freed record",
     [] {
         return updateSession([](UpdateSession&) {
             writeEvents(Cy);
             OpenFamilyFile("WRITE");
             GetNameRec(Cy);
             const int first = PersonBuf.FirstEvent;
             GetMiscRec(first);
             PersonBuf.FirstEvent = EventBuf.Next;
             EXPECT_TRUE(PutNameRec());
             EXPECT_TRUE(FreeMiscRec(first));
             CloseFamilyFile();
         });
     },
     onUpdateForm([] {
         openEvents(Cy);
         pressEvent("Add");
         hl::pick(events().EventLIST, padTo("BIRTH", 8));
         pressEvent("Save");
     })},
    {"event reorder", [] { return updateSession([](UpdateSession&) { writeEvents(Cy); }); },
     onUpdateForm([] {
         openEvents(Cy);
         hl::clickCell(events().grdEventLIST, 2, 1);
         pressEvent("Move");
         pressEvent("Move Up");
         pressEvent("End");
     })},
    {"event delete", [] { return updateSession([](UpdateSession&) { writeEvents(Cy); }); },
     onUpdateForm([] {
         openEvents(Cy);
         hl::clickCell(events().grdEventLIST, 2, 1);
         scriptedMessages().replies.push_back("Y");
         pressEvent("Delete");
     })},
    // The second change of a session writes no header of its own: its free chain lands with it.
    {"two event deletes in one session",
     [] { return updateSession([](UpdateSession&) { writeEvents(Cy); }); },
     onUpdateForm([] {
         openEvents(Cy);
         for (int row : {2, 1}) {
             hl::clickCell(events().grdEventLIST, row, 1);
             scriptedMessages().replies.push_back("Y");
             pressEvent("Delete");
         }
     }),
     {},
     {},
     true},
    {"comment save that grows a comment",
     [] { return personWithComment("A short first line"); },
     onUpdateForm([] { saveComment("A longer text now: " + std::string(150, 'x')); })},
    {"comment emptied",
     [] { return personWithComment("A first line, and a second one long enough to fill two"); },
     onUpdateForm([] { saveComment(""); })},
    {"address delete",
     [] {
         return updateSession([](UpdateSession& s) {
             s.open();
             openAddresses(Cy);
             typeInto(addresses().ARValue[0], "01011880");
             typeInto(addresses().ARValue[3], "1 High Street");
             hl::click(addresses().cmdButton[0]); // Save
             frmQRKWAdrs.Unload();
             hl::click(frmQRKWUPDT->cmdNRMNU[5]);
         });
     },
     onUpdateForm([] {
         openAddresses(Cy);
         hl::click(addresses().cmdButton[0]); // Update
         scriptedMessages().replies.push_back("Y");
         hl::click(addresses().cmdButton[2]); // Delete
     })},
    {"family delete", [] { return updateSession(addFamilyOnTheForm); },
     onUpdateForm([] {
         showId(std::to_string(Bo));
         hl::click(button(4)); // Spouse
         forms::frmQRKWSpse& f = *frmQRKWSpse;
         hl::click(f.cmdBUTTON[1]); // Update
         for (int i = 0; i < 3; ++i)
             scriptedMessages().replies.push_back("Y");
         hl::click(f.cmdBUTTON[3]); // Delete
     })},
    {"address add", [] { return updateSession(); },
     onUpdateForm([] {
         openAddresses(Cy);
         typeInto(addresses().ARValue[0], "01011880");
         typeInto(addresses().ARValue[3], "1 High Street");
         typeInto(addresses().ARValue[5], "Leeds");
         hl::click(addresses().cmdButton[0]); // Save
     })},
    {"military record add", [] { return updateSession(); },
     onUpdateForm([] {
         openMisc(Cy, 9);
         typeInto(misc().DTValue[0], "01011942");
         typeInto(misc().MRValue[6], "Navy");
         hl::click(misc().cmdButton[0]);
     })},
    {"spouse and family add", [] { return updateSession(); },
     onUpdateForm([] {
         showId(std::to_string(Bo));
         hl::click(button(4)); // Spouse
         forms::frmQRKWSpse& f = *frmQRKWSpse;
         hl::click(f.cmdFRMNU[1]); // Add Spouse
         retype(f.FRValue[forms::FRSpouseId], std::to_string(Ed));
         retype(f.FRValue[forms::FRMarrPlace], "Cork");
         hl::click(f.cmdBUTTON[1]); // Save
     })},
    {"long-address conversion",
     [] {
         auto s = std::make_unique<UpdateSession>();
         OpenFamilyFile("WRITE");
         for (int i = 0; i < 3; ++i) {
             GetAddressRec(0);
             AddrBuf.OwnerKind = chr(1);
             AddrBuf.Owner = Cy;
             AddrBuf.Next = i == 0 ? 0 : AddrBuf.Id - 1;
             AddrShortBuf.City = padTo("Town " + std::to_string(i), 15);
             EXPECT_TRUE(PutAddressRec());
         }
         GetNameRec(Cy);
         PersonBuf.FirstAddress = 3;
         EXPECT_TRUE(PutNameRec());
         CloseFamilyFile();
         return std::unique_ptr<Session>(std::move(s));
     },
     [](Session&) {
         for (const char* a : {"Y", "\r", "\r"})
             scriptedMessages().replies.push_back(a);
         ConvertToLongAddresses();
     },
     {},
     // The copy kept for the user, once made, is the short dataset as it was.
     [](Session& s) {
         if (!s.exists("KINVAULT.OAF")) return std::string();
         const std::string copy = s.readFile("KINVAULT.OAF");
         return copy.size() > 1 && copy[0] == 'A' && copy[1] == 0 ? std::string()
                                                                  : std::string("a bad copy");
     }},
    {"reset of the change marks on the setup editor", [] { return updateSession([](UpdateSession& s) {
         // Persons saved on the update form carry their change marks.
         s.open();
         showId("5");
         startEditing();
         retype(box(forms::BoxBirthPlace), "Dublin");
         hl::click(button(1));
         hl::click(frmQRKWUPDT->cmdNRMNU[5]);
     }); },
     [](Session&) {
         kv::frmQRKWFFDF.Show();
         hl::click(kv::frmQRKWFFDF->cmdSTATS);
         scriptedMessages().replies.push_back("Y");
         hl::click(kv::frmQRKWFFDF->cmdRESET);
         kv::frmQRKWFFDF.Unload();
     }},
    {"long place names allowed from the menu",
     [] {
         auto s = std::make_unique<Session>(true);
         setDocumentOpener([](const std::string&) { return true; });
         s->reply("N"); // no help getting started
         Main();
         s->reply("N");
         s->reply("1");
         OpenFamilyFile("INIT");
         CloseFamilyFile();
         mnuQRKWMain->BuildFAMSetup();
         scriptedMessages().log.clear();
         return s;
     },
     [](Session&) {
         scriptedMessages().replies.push_back("Y");
         scriptedMessages().replies.push_back(" ");
         hl::chooseMenu(mnuQRKWMain->mnuQRKWMainU55[20]);
     }},
    {"new family file (INIT)",
     [] {
         auto s = std::make_unique<EntrySession>();
         addPerson({"Old", "Person", 1900, 101});
         CloseFamilyFile();
         return std::unique_ptr<Session>(std::move(s));
     },
     [](Session&) {
         auto& r = scriptedMessages().replies;
         for (const char* a : {"Y", "Y", "Y", "Y", "N", "Y", "1", "Y"})
             r.push_back(a);
         OpenFamilyFile("INIT");
         CloseFamilyFile();
     }},
    {"report output to a text file",
     [] {
         auto s = updateSession();
         setReportCodes(readCodeSection("REPORTS"));
         LoadRptDef("INITIAL");
         closeAll();
         ReportPath = s->startDir();
         usePaper(80, 60);
         toTextFile();
         s->writeFile("OUT.TXT", "An earlier report\r\n");
         return s;
     },
     [](Session&) {
         // The family file summary, as the run form's Print runs it.
         ReportCode = "FSUM";
         LoadRptDef("FSUM");
         BuildRptOptions();
         callProgramEntry("LIST", "PRINT");
     },
     {"OUT.TXT"}},
});

} // namespace

} // namespace kvtest
