// The long address conversion: the old dataset is copied to its OAF name for the user (a name
// of its own when an earlier copy is there), the long records are written beside the
// dataset's name, and one journalled rename puts them in place when they are complete; until
// then the dataset is as it was.
#include "exchange/longaddr.h"

#include "base/msg.h"
#include "base/program.h"
#include "base/state.h"
#include "platform/bytes.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/fambuffers.h"
#include "store/familyfile.h"
#include "store/familylock.h"
#include "store/famrecords.h"
#include "store/keptcopy.h"
#include "store/recno.h"

#include <cstdio>

namespace kv {

namespace {

constexpr size_t HeadLen = 18;
constexpr size_t HeaderLen = 19;

std::string digits(int value, int width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*u", width, static_cast<unsigned>(value & 0xFFFF));
    return buf;
}

// Steps of the error message: 1 copy, 2 open, 3 header, 4 records, 5 put in place.
enum Step { StepCopy = 1, StepOpen, StepHeader, StepRecords, StepReplace };

} // namespace

std::string oldAddressName(const std::string& path) {
    const size_t slash = path.find_last_of("\\/:");
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.find('.', nameStart);
    if (dot == std::string::npos) return path + ".OAF";
    return path.substr(0, dot + 1) + "OAF";
}

std::string longAddressDetail(const std::string& shortRecord) {
    const AddrShort s = decodeAddrShort(shortRecord);
    AddrLong d;
    d.Phone =
        fixed(digits(s.AreaCode, 3) + "-" + digits(s.Exchange, 3) + "-" + digits(s.Number, 4), 14);
    d.Line1 = s.Line1;
    d.Line2 = s.Line2;
    d.City = fixed(s.City, 20);
    d.State = fixed(s.State, 12);
    d.Postal = fixed(s.Zip, 12);
    d.Country = std::string(16, ' ');
    std::string rec(AddrLongLen, '\0');
    encodeAddrLong(rec, d);
    return rec.substr(HeadLen);
}

int ConvertToLongAddresses() {
    SetProgram("REDORID");
    if (RetCode != -1) return RetCode = 0;
    // The conversion changes the family file: not while another copy holds it.
    const FamilyAccess access = claimFamilyFile();
    if (access != FamilyAccess::Change) {
        ShowMsg(familyAccessMessage(access));
        return RetCode = 0;
    }
    OpenNameFile("READ");
    if (RetCode == -1) OpenAddressFile("READ");
    if (RetCode != -1) {
        closeAll();
        return RetCode = 0;
    }
    closeFile(AddrFileNo);
    const std::string path = rtrim(MsgValues.FileName);
    const ADRHDR header = AddrHeader;
    if ((header.Flags & 0xFF) == 1) {
        ShowMsg("GDCMM050");
        closeAll();
        return RetCode = 0;
    }
    ShowMsg("GDCMM051");
    if (!replyIsYes()) {
        closeAll();
        return RetCode = 0;
    }

    const std::string oldName = freeCopyName(oldAddressName(path));
    if (oldName.empty()) {
        MsgValues.FileName = fixed(oldAddressName(path), 100);
        ShowMsg("GDCMM058");
        closeAll();
        return RetCode = 0;
    }
    // The journal's file of the new ADDRESS dataset: a kill before the rename leaves it for
    // the next open to remove.
    const std::vector<std::string> files = familyJournalFiles();
    const std::string newName = files[4];
    bool copied = false;
    int step = StepCopy;
    int oldNo = 0, newNo = 0;
    try {
        keepCopy(path, oldName);
        copied = true;
        MsgValues.FileName = fixed(oldName, 100);
        ShowMsg("GDCMM059");
        if (ReplyKey == 27) {
            killFile(oldName);
            closeAll();
            MsgValues.FileName = fixed(path, 100);
            return RetCode = 0;
        }

        step = StepOpen;
        oldNo = freeFile();
        openFile(path, OpenMode::Binary, oldNo, Access::Read);
        if (fileExists(newName)) killFile(newName);
        newNo = freeFile();
        openFile(newName, OpenMode::Binary, newNo, Access::ReadWrite);

        step = StepHeader;
        std::string first = getBytesExact(oldNo, 1, HeaderLen);
        first[1] = '\x01'; // the low byte of the flag word: long records
        putBytes(newNo, 1, first + std::string(AddrLongLen - HeaderLen, '\0'));

        step = StepRecords;
        ShowMsg("GDCMM053");
        // Record numbers above 32767 are stored as negative 16-bit values.
        const int32_t highest = RecNoToLong(header.Highest);
        for (int32_t n = 1; n <= highest; ++n) {
            const long long from = static_cast<long long>(n) * AddrShortLen + 1;
            const std::string rec = getBytesExact(oldNo, from, AddrShortLen);
            putBytes(newNo, static_cast<long long>(n) * AddrLongLen + 1,
                     rec.substr(0, HeadLen) + longAddressDetail(rec));
        }
        closeFile(newNo);
        newNo = 0;
        closeFile(oldNo);
        oldNo = 0;

        step = StepReplace;
        JournalStep rename;
        rename.Op = 'R';
        rename.File = 4;
        rename.To = 1;
        commitJournal(familyJournal(), files, {rename});
    } catch (const RunError& e) {
        if (newNo != 0 && isOpen(newNo)) closeFile(newNo);
        if (oldNo != 0 && isOpen(oldNo)) closeFile(oldNo);
        // A journal in place is finished by the next open; anything else leaves the dataset
        // as it was, and no copy of it is needed.
        const bool landing = fileExists(familyJournal());
        try {
            if (!landing && fileExists(newName)) killFile(newName);
            if (!landing && copied) killFile(oldName);
        } catch (const RunError&) {
        }
        MsgValues.FileName = fixed(path, 100);
        ShowErrMsg("GDCMM052", e.Number, step);
        closeAll();
        return RetCode = 0;
    }
    MsgValues.FileName = fixed(oldName, 100);
    ShowMsg("GDCMM054");
    closeAll();
    return RetCode = -1;
}

} // namespace kv
