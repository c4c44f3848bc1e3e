// Record access and free chains.
//
// Headers and records are written in the order that keeps the datasets sound when a write
// fails half-way: an allocation writes the header before the record (a failed record write
// only loses the new record), a free writes the record before the header (the chain never
// names a record that is not marked free). The headers in memory change only after the
// writes succeeded. Inside a change of the family file an allocation leaves its header in
// memory: the change writes the three headers at its end.
#include "store/recaccess.h"

#include "base/mainstate.h"
#include "base/msg.h"
#include "base/state.h"
#include "platform/bytes.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/recno.h"
#include "store/setupstore.h"
#include "store/stampclock.h"

namespace kv {

namespace {

// Steps reported in [NVAR2] with XXXXM030.
enum Step { StepRead = 1, StepWrite = 2, StepHeader = 3 };

const char* const FreeChainMsg = "XXXXM091";

long long posOf(int32_t n, int len) {
    return static_cast<long long>(n) * len + 1;
}

int addrLen() {
    return LongAddress != 0 ? AddrLongLen : AddrShortLen;
}

void showRange(const char* code, int32_t n) {
    MsgValues.Mvar = fixed(numText(n), 50);
    ShowMsg(code);
}

void fileError(const RunError& e, int slot, int step) {
    MsgValues.FileName = fixed(setupFilePath(slot), 100);
    ShowErrMsg("XXXXM030", e.Number, step);
    RetCode = 0;
}

void damagedChain(const char* dataset) {
    MsgValues.Mvar = fixed(dataset, 50);
    ShowMsg(FreeChainMsg);
    RetCode = 0;
}

// Writes a record of the ADDRESS or MISCINFO dataset: on the first change since the set was
// opened, the header with its changed bit goes first. The header in memory changes only once
// that write succeeded; a failure shows XXXXM030 and leaves RetCode 0.
template <class Hdr>
bool putMarked(int fileNo, int slot, Hdr& header, const Hdr& marked, long long pos,
               const std::string& bytes) {
    const bool firstWrite = !(header.Flags & ChangedBit);
    int step = StepHeader;
    try {
        if (firstWrite) putBytes(fileNo, 1, encodeSetHDR(marked));
        header = marked;
        step = StepWrite;
        putBytes(fileNo, pos, bytes);
    } catch (const RunError& e) {
        fileError(e, slot, step);
        return false;
    }
    RetCode = -1;
    FileChanged = -1;
    AttachChange = -1;
    return true;
}

int statusOf(const NameREC& r) {
    return r.Status.empty() ? 0 : static_cast<unsigned char>(r.Status[0]);
}

// Fills the buffer of the record's kind, as GetMiscRec does after reading or allocating. The
// buffers are decoded in place: every member is in its table.
void takeMiscRecord(const std::string& rec) {
    decodeFields(MiscIdRECLayout, rec, MiscRecId);
    int kind = getU8(rec, 0);
    int owner = getU8(rec, 3);
    switch (kind) {
    case 3:
    case '3':
        decodeFields(FamilyRECLayout, rec, FamilyBuf);
        break;
    case 4:
    case '4':
        decodeFields(ShortPlaceRECLayout, rec, PlacePairBuf);
        if (owner == 1) {
            BirthPlace = padTo(PlacePairBuf.Place1, 41);
            DeathPlace = padTo(PlacePairBuf.Place2, 41);
        } else if (owner == 3) {
            MarriagePlace = padTo(PlacePairBuf.Place1, 41);
            EndPlace = padTo(PlacePairBuf.Place2, 41);
        }
        break;
    case 5:
    case 'F':
        decodeFields(CommentRECLayout, rec, CommentBuf);
        break;
    case 6:
    case 11:
        decodeFields(EventRECLayout, rec, EventBuf);
        break;
    case 12: {
        decodeFields(LongPlaceRECLayout, rec, LongPlaceBuf);
        int sort = getU8(rec, 8);
        if (sort == 1) BirthPlace = LongPlaceBuf.Place;
        if (sort == 2) DeathPlace = LongPlaceBuf.Place;
        if (sort == 3) MarriagePlace = LongPlaceBuf.Place;
        if (sort == 4) EndPlace = LongPlaceBuf.Place;
        break;
    }
    default:
        decodeFields(MiscKindRECLayout, rec, MiscItemBuf);
        switch (kind) {
        case 7:
        case '7':
            EducationBuf = decodeMiscDetail(rec);
            break;
        case 8:
        case '8':
            OccupationBuf = decodeMiscDetail(rec);
            break;
        case 9:
        case '9':
            MilitaryBuf = decodeMiscDetail(rec);
            break;
        case 10:
        case 'A':
            MedicalBuf = decodeMiscDetail(rec);
            break;
        case 255:
            break;
        default:
            MsgValues.Mvar = fixed(numText(kind), 50);
            return;
        }
    }
    RetCode = -1;
}

// The decoding of a blank of one kind, made once: past the record number a blank's bytes
// depend on its kind alone.
template <class R, std::size_t N>
void takeBlank(const RecordLayout<R, N>& layout, const std::string& blank, R& buf) {
    static const R decoded = decodeRecord(layout, blank);
    buf = decoded;
}

// Takes a new blank record as takeMiscRecord does; the common kinds are copied from their
// decoding made once (owner and sort 0: no place names are taken).
void takeBlankMiscRecord(int kind, const std::string& blank) {
    switch (kind) {
    case KindFamily:
        takeBlank(FamilyRECLayout, blank, FamilyBuf);
        break;
    case KindShortPlace:
        takeBlank(ShortPlaceRECLayout, blank, PlacePairBuf);
        break;
    case KindComment:
        takeBlank(CommentRECLayout, blank, CommentBuf);
        break;
    case KindEvent:
        takeBlank(EventRECLayout, blank, EventBuf);
        break;
    case KindLongPlace:
        takeBlank(LongPlaceRECLayout, blank, LongPlaceBuf);
        break;
    default:
        takeMiscRecord(blank);
        return;
    }
    decodeFields(MiscIdRECLayout, blank, MiscRecId);
    RetCode = -1;
}

} // namespace

void GetNameRec(int n) {
    RetCode = 0;
    if (!SysState.FamilyOpen) return;
    int32_t id = RecNoToLong(n);
    if (id <= 0 || id > NameHeader.Highest) {
        showRange("XXXXM050", id);
        return;
    }
    try {
        decodeNameRECInto(getBytes(NameFileNo, posOf(id, NameRecLen), NameRecLen), PersonBuf);
        RetCode = -1;
    } catch (const RunError& e) {
        fileError(e, 1, StepRead);
    }
}

bool PutNameRec() {
    RetCode = 0;
    int id = PersonBuf.Id;
    if (id <= 0 || id > NameHeader.Highest) {
        showRange("XXXXM050", id);
        return false;
    }
    NameHDR h = NameHeader;
    int s = statusOf(PersonBuf);
    if (!(s & (StatusAttachChanged | StatusOwnChanged))) h.AnyChanged += 1;
    bool attached = AttachChange == -1;
    if (attached) {
        s |= StatusAttachChanged;
    } else {
        if (!(s & StatusOwnChanged)) h.OwnChanged += 1;
        s |= StatusOwnChanged;
    }
    // A kept record, whose strings hold their storage from write to write.
    static NameREC rec;
    rec = PersonBuf;
    rec.Status.assign(1, static_cast<char>(s));
    bool firstWrite = !(h.Flags & ChangedBit);
    h.Flags |= ChangedBit;
    int step = StepHeader;
    try {
        // The changed bit reaches the disk before the first changed record does.
        if (firstWrite) putBytes(NameFileNo, 1, encodeNameHDR(h));
        step = StepWrite;
        putBytes(NameFileNo, posOf(id, NameRecLen), encodeNameREC(rec));
    } catch (const RunError& e) {
        if (firstWrite && step == StepWrite) NameHeader.Flags |= ChangedBit;
        fileError(e, 1, step);
        return false;
    }
    NameHeader = h;
    PersonBuf.Status = rec.Status;
    if (attached) AttachChange = 0;
    RetCode = -1;
    FileChanged = -1;
    markNameListStale();
    return true;
}

bool AppendNameRec() {
    RetCode = 0;
    int n = NameHeader.Highest + 1;
    if (n > 32767) return false;
    // A blank record: zeros, then blanks from byte 50 on.
    static const NameREC blank = [] {
        std::string image(NameRecLen, '\0');
        for (int i = 50; i < NameRecLen; ++i)
            image[i] = ' ';
        return decodeNameREC(image);
    }();
    // The record and its image are built in kept strings, which hold their storage.
    static NameREC rec;
    static std::string image;
    rec = blank;
    rec.Mark = "\x01";
    rec.Id = n;
    rec.Sex = " ";
    image.assign(NameRecLen, '\0');
    encodeFields(NameRECLayout, image, rec);
    NameHDR h = NameHeader;
    h.Highest = n;
    h.Flags |= ChangedBit;
    int step = StepWrite;
    try {
        // The record is in place before the header counts it.
        putBytes(NameFileNo, posOf(n, NameRecLen), image);
        step = StepHeader;
        if (!familyChangeOpen()) putBytes(NameFileNo, 1, encodeNameHDR(h));
    } catch (const RunError& e) {
        fileError(e, 1, step);
        return false;
    }
    NameHeader = h;
    PersonBuf = rec;
    RetCode = -1;
    return true;
}

void GetAddressRec(int n) {
    RetCode = 0;
    if (!SysState.FamilyOpen) return;
    LongAddress = AddrHeader.Flags & 0xFF;
    int len = addrLen();
    int32_t highest = RecNoToLong(AddrHeader.Highest);
    int step = StepRead;
    try {
        if (n != 0) {
            int32_t id = RecNoToLong(n);
            if (id <= 0 || id > highest) {
                showRange("XXXXM052", id);
                return;
            }
            std::string rec = getBytes(AddrFileNo, posOf(id, len), static_cast<size_t>(len));
            AddrBuf = decodeADRRec(rec);
            if (LongAddress != 0)
                AddrLongBuf = decodeAddrLong(rec);
            else
                AddrShortBuf = decodeAddrShort(rec);
            RetCode = -1;
            return;
        }
        ADRHDR h = AddrHeader;
        int32_t id;
        if (h.FreeCount > 0 && h.FreeHead != 0) {
            id = RecNoToLong(h.FreeHead);
            if (id > highest) {
                damagedChain("ADDRESS");
                return;
            }
            ADRRec freeRec = decodeADRRec(getBytes(AddrFileNo, posOf(id, len), AddrHeadLen));
            // A head that names a record in use would hand out live data.
            if (freeRec.Mark != "\xff") {
                damagedChain("ADDRESS");
                return;
            }
            AddrBuf = freeRec;
            h.FreeHead = freeRec.Next;
            h.FreeCount -= 1;
        } else {
            id = highest + 1;
            if (RecNoFromLong(id) == 0) return;
            h.Highest = RecNoFromLong(id);
        }
        DayStamp today = stampNow();
        h.UpdateYear = today.Year;
        h.UpdateMD = today.MonthDay;
        h.Flags = LongAddress + ChangedBit;
        std::string blank = blankAddress(RecNoFromLong(id), LongAddress != 0);
        step = StepHeader;
        if (!familyChangeOpen()) putBytes(AddrFileNo, 1, encodeSetHDR(h));
        AddrHeader = h;
        step = StepWrite;
        putBytes(AddrFileNo, posOf(id, len), blank);
        AddrBuf = decodeADRRec(blank);
        if (LongAddress != 0)
            AddrLongBuf = decodeAddrLong(blank);
        else
            AddrShortBuf = decodeAddrShort(blank);
        RetCode = -1;
    } catch (const RunError& e) {
        fileError(e, 2, step);
    }
}

bool PutAddressRec() {
    RetCode = 0;
    int32_t id = RecNoToLong(AddrBuf.Id);
    if (id <= 0 || id > RecNoToLong(AddrHeader.Highest)) {
        showRange("XXXXM052", id);
        return false;
    }
    LongAddress = AddrHeader.Flags & 0xFF;
    int len = addrLen();
    std::string rec(static_cast<size_t>(len), '\0');
    encodeADRRec(rec, AddrBuf);
    size_t written = AddrHeadLen;
    if (LongAddress == 0) {
        encodeAddrShort(rec, AddrShortBuf);
        written = AddrShortLen;
    } else if (LongAddress == 1) {
        encodeAddrLong(rec, AddrLongBuf);
        written = AddrLongLen;
    }
    ADRHDR h = AddrHeader;
    if (!(h.Flags & ChangedBit)) h.Flags = LongAddress + ChangedBit;
    return putMarked(AddrFileNo, 2, AddrHeader, h, posOf(id, len), rec.substr(0, written));
}

bool FreeAddressRec(int n) {
    RetCode = 0;
    int32_t id = RecNoToLong(n);
    if (id <= 0 || id > RecNoToLong(AddrHeader.Highest)) return false;
    LongAddress = AddrHeader.Flags & 0xFF;
    int len = addrLen();
    int step = StepRead;
    try {
        AddrBuf = decodeADRRec(getBytes(AddrFileNo, posOf(id, len), AddrHeadLen));
        if (AddrBuf.Mark == "\xff") {
            RetCode = -1; // already free: nothing changes
            return true;
        }
        AddrBuf.Mark = "\xff";
        AddrBuf.Next = AddrHeader.FreeHead;
        std::string head(AddrHeadLen, '\0');
        encodeADRRec(head, AddrBuf);
        ADRHDR h = AddrHeader;
        h.FreeHead = RecNoFromLong(id);
        h.FreeCount += 1;
        bool firstWrite = !(h.Flags & ChangedBit);
        if (firstWrite) h.Flags = LongAddress + ChangedBit;
        step = StepWrite;
        putBytes(AddrFileNo, posOf(id, len), head);
        step = StepHeader;
        if (firstWrite) putBytes(AddrFileNo, 1, encodeSetHDR(h));
        AddrHeader = h;
    } catch (const RunError& e) {
        fileError(e, 2, step);
        return false;
    }
    RetCode = -1;
    AttachChange = -1;
    FileChanged = -1;
    return true;
}

void GetMiscRec(int n) {
    RetCode = 0;
    if (!SysState.FamilyOpen) return;
    int32_t highest = RecNoToLong(MiscHeader.Highest);
    int step = StepRead;
    try {
        if (n != 0) {
            int32_t id = RecNoToLong(n);
            if (id <= 0 || id > highest) {
                showRange("XXXXM054", id);
                return;
            }
            takeMiscRecord(getBytes(MiscFileNo, posOf(id, MiscRecLen), MiscRecLen));
            return;
        }
        int kind = asc(MiscRecId.Kind);
        MiscHDR h = MiscHeader;
        int32_t count = RecNoToLong(h.FreeCount);
        int32_t id;
        // A count without a head is an empty chain, as in the ADDRESS dataset.
        if (count != 0 && h.FreeHead != 0) {
            id = RecNoToLong(h.FreeHead);
            if (id > highest) {
                damagedChain("MISCINFO");
                return;
            }
            std::string freeRec = getBytes(MiscFileNo, posOf(id, MiscRecLen), MiscRecLen);
            if (getU8(freeRec, 0) != KindFree) {
                damagedChain("MISCINFO");
                return;
            }
            MiscItemBuf = decodeMiscKindREC(freeRec);
            h.FreeHead = MiscItemBuf.Next;
            h.FreeCount = RecNoFromLong(count - 1);
        } else {
            id = highest + 1;
            if (RecNoFromLong(id) == 0) return;
            h.Highest = RecNoFromLong(id);
        }
        h.Flags |= ChangedBit;
        std::string blank = blankMiscRecord(kind, RecNoFromLong(id));
        step = StepHeader;
        if (!familyChangeOpen()) putBytes(MiscFileNo, 1, encodeSetHDR(h));
        MiscHeader = h;
        step = StepWrite;
        putBytes(MiscFileNo, posOf(id, MiscRecLen), blank);
        takeBlankMiscRecord(kind, blank);
    } catch (const RunError& e) {
        fileError(e, 3, step);
    }
}

bool PutMiscRec() {
    RetCode = 0;
    int32_t id = RecNoToLong(MiscRecId.Id);
    int kind = asc(MiscRecId.Kind);
    bool idOk = id >= 1 && id <= RecNoToLong(MiscHeader.Highest);
    bool kindOk = (kind >= 3 && kind <= 12) || kind == KindFree;
    if (!idOk || !kindOk) {
        if (!idOk)
            showRange("XXXXM054", id);
        else
            MsgPause(0);
        return false;
    }
    // Built in a kept string, which holds its storage from record to record.
    static std::string rec;
    rec.assign(MiscRecLen, '\0');
    encodeMiscId(rec, MiscRecId);
    size_t written = MiscRecLen;
    switch (kind) {
    case KindFamily:
        encodeFamilyREC(rec, FamilyBuf);
        break;
    case KindShortPlace:
        encodeShortPlaceREC(rec, PlacePairBuf);
        break;
    case KindComment:
        encodeCommentREC(rec, CommentBuf);
        break;
    case KindEvent:
    case KindEventOld:
        encodeEventREC(rec, EventBuf);
        break;
    case KindLongPlace:
        encodeLongPlaceREC(rec, LongPlaceBuf);
        break;
    case KindFree:
        encodeMiscKindREC(rec, MiscItemBuf);
        written = 3 + MiscItemLen;
        break;
    default: // 7 to 10
        encodeMiscKindREC(rec, MiscItemBuf);
        encodeMiscDetail(rec, kind == KindEducation    ? EducationBuf
                              : kind == KindOccupation ? OccupationBuf
                              : kind == KindMilitary   ? MilitaryBuf
                                                       : MedicalBuf);
        break;
    }
    MiscHDR h = MiscHeader;
    h.Flags |= ChangedBit;
    rec.resize(written);
    return putMarked(MiscFileNo, 3, MiscHeader, h, posOf(id, MiscRecLen), rec);
}

bool FreeMiscRec(int n) {
    RetCode = 0;
    int32_t id = RecNoToLong(n);
    if (id <= 0 || id > RecNoToLong(MiscHeader.Highest)) return false;
    int step = StepRead;
    try {
        std::string rec = getBytes(MiscFileNo, posOf(id, MiscRecLen), MiscRecLen);
        MiscRecId = decodeMiscId(rec);
        if (getU8(rec, 0) == KindFree) {
            RetCode = -1; // already free: nothing changes
            return true;
        }
        MiscRecId.Kind = std::string(1, static_cast<char>(KindFree));
        MiscItemBuf = decodeMiscKindREC(rec);
        MiscItemBuf.Next = MiscHeader.FreeHead;
        std::string head(3 + MiscItemLen, '\0');
        encodeMiscId(head, MiscRecId);
        encodeMiscKindREC(head, MiscItemBuf);
        MiscHDR h = MiscHeader;
        h.FreeHead = RecNoFromLong(id);
        h.FreeCount = RecNoFromLong(RecNoToLong(h.FreeCount) + 1);
        bool firstWrite = !(h.Flags & ChangedBit);
        h.Flags |= ChangedBit;
        step = StepWrite;
        putBytes(MiscFileNo, posOf(id, MiscRecLen), head);
        step = StepHeader;
        if (firstWrite) putBytes(MiscFileNo, 1, encodeSetHDR(h));
        MiscHeader = h;
    } catch (const RunError& e) {
        fileError(e, 3, step);
        return false;
    }
    RetCode = -1;
    AttachChange = -1;
    FileChanged = -1;
    return true;
}

} // namespace kv
