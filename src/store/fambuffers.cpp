// Definitions of the shared record buffers and their reset.
#include "store/fambuffers.h"

#include "base/msg.h"
#include "base/state.h"

namespace kv {

NameREC PersonBuf;
NameREC PersonSave;
NameHDR NameHeader;
ADRHDR AddrHeader;
MiscHDR MiscHeader;
int LongAddress = 0;
ADRRec AddrBuf;
AddrShort AddrShortBuf;
AddrLong AddrLongBuf;
MiscIdREC MiscRecId;
FamilyREC FamilyBuf;
ShortPlaceREC PlacePairBuf;
CommentREC CommentBuf;
EventREC EventBuf;
LongPlaceREC LongPlaceBuf;
MiscKindREC MiscItemBuf;
std::string EducationBuf(MiscDetailLen, ' '), OccupationBuf(MiscDetailLen, ' '),
    MilitaryBuf(MiscDetailLen, ' '), MedicalBuf(MiscDetailLen, ' ');
std::string BirthPlace(41, ' '), DeathPlace(41, ' '), MarriagePlace(41, ' '), EndPlace(41, ' ');
std::string NewBirthPlace(41, ' '), NewDeathPlace(41, ' '), NewMarriagePlace(41, ' '),
    NewEndPlace(41, ' ');
int FileChanged = 0;
int AttachChange = 0;

void RecIdOk(int32_t id) {
    if (id <= NameHeader.Highest) {
        RetCode = -1;
    } else {
        MsgPause(0);
        RetCode = 0;
    }
}

namespace {
const bool registered =
    (registerStateReset([] {
         PersonBuf = PersonSave = NameREC{};
         NameHeader = NameHDR{};
         AddrHeader = ADRHDR{};
         MiscHeader = MiscHDR{};
         LongAddress = 0;
         AddrBuf = ADRRec{};
         AddrShortBuf = AddrShort{};
         AddrLongBuf = AddrLong{};
         MiscRecId = MiscIdREC{};
         FamilyBuf = FamilyREC{};
         PlacePairBuf = ShortPlaceREC{};
         CommentBuf = CommentREC{};
         EventBuf = EventREC{};
         LongPlaceBuf = LongPlaceREC{};
         MiscItemBuf = MiscKindREC{};
         EducationBuf = OccupationBuf = MilitaryBuf = MedicalBuf = std::string(MiscDetailLen, ' ');
         BirthPlace = DeathPlace = MarriagePlace = EndPlace = std::string(41, ' ');
         NewBirthPlace = NewDeathPlace = NewMarriagePlace = NewEndPlace = std::string(41, ' ');
         FileChanged = 0;
         AttachChange = 0;
     }),
     true);
} // namespace

} // namespace kv
