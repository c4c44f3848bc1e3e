// The record buffers shared by every subsystem: the person buffers, the three dataset
// headers of the open family file, the address and MISCINFO buffers by kind, the place
// texts and the change flags. Record access (recaccess.h) fills and writes them.
#pragma once

#include "store/famrecords.h"

#include <cstdint>
#include <string>

namespace kv {

extern NameREC PersonBuf;
extern NameREC PersonSave;

extern NameHDR NameHeader;
extern ADRHDR AddrHeader;
extern MiscHDR MiscHeader;
// Record format of the open ADDRESS dataset: the low byte of its flag word (0 short).
extern int LongAddress;

extern ADRRec AddrBuf;
extern AddrShort AddrShortBuf;
extern AddrLong AddrLongBuf;

// Kind and number of the last MISCINFO record read, written or allocated; the kind is preset
// here before an allocation and the new number comes back here.
extern MiscIdREC MiscRecId;
extern FamilyREC FamilyBuf;
extern ShortPlaceREC PlacePairBuf;
extern CommentREC CommentBuf;
extern EventREC EventBuf;
extern LongPlaceREC LongPlaceBuf;
extern MiscKindREC MiscItemBuf;
// 30-character details of kinds 7, 8, 9 and 10.
extern std::string EducationBuf, OccupationBuf, MilitaryBuf, MedicalBuf;

// Places of the current person and family (41 characters each), and the copies as shown.
extern std::string BirthPlace, DeathPlace, MarriagePlace, EndPlace;
extern std::string NewBirthPlace, NewDeathPlace, NewMarriagePlace, NewEndPlace;

// -1 once anything was written to the open set since it was opened.
extern int FileChanged;
// -1 when the next person write follows a write of an attached record.
extern int AttachChange;

// RetCode -1 when id is not above the highest person number, else 0.
void RecIdOk(int32_t id);

} // namespace kv
