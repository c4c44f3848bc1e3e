// The long address conversion: the dataset is renamed to its old name, the long records are
// written beside the dataset's name and put in place by one rename when they are complete;
// on any failure the old file goes back under the dataset's name, as it was.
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
#include "store/famrecords.h"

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

// Steps of the error message: 1 rename, 2 open, 3 header, 4 records, 5 put in place.
enum Step { StepRename = 1, StepOpen, StepHeader, StepRecords, StepReplace };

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

    const std::string oldName = oldAddressName(path);
    const std::string newName = path + ".NEW";
    bool renamed = false;
    int step = StepRename;
    int oldNo = 0, newNo = 0;
    try {
        try {
            if (fileExists(oldName)) killFile(oldName);
        } catch (const RunError&) {
        }
        nameFile(path, oldName);
        renamed = true;
        MsgValues.FileName = fixed(oldName, 100);
        ShowMsg("Old Address File has been renamed: [FILENAME]...");
        if (ReplyKey == 27) {
            nameFile(oldName, path);
            closeAll();
            MsgValues.FileName = fixed(path, 100);
            return RetCode = 0;
        }

        step = StepOpen;
        oldNo = freeFile();
        openFile(oldName, OpenMode::Binary, oldNo, Access::Read);
        if (fileExists(newName)) killFile(newName);
        newNo = freeFile();
        openFile(newName, OpenMode::Binary, newNo, Access::ReadWrite);

        step = StepHeader;
        std::string first = getBytesExact(oldNo, 1, HeaderLen);
        first[1] = '\x01'; // the low byte of the flag word: long records
        putBytes(newNo, 1, first + std::string(AddrLongLen - HeaderLen, '\0'));

        step = StepRecords;
        ShowMsg("GDCMM053");
        for (int n = 1; n <= header.Highest; ++n) {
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
        replaceFile(newName, path);
    } catch (const RunError& e) {
        if (newNo != 0 && isOpen(newNo)) closeFile(newNo);
        if (oldNo != 0 && isOpen(oldNo)) closeFile(oldNo);
        // The family file goes back as it was: the old file under the dataset's own name.
        try {
            if (fileExists(newName)) killFile(newName);
        } catch (const RunError&) {
        }
        if (renamed) {
            try {
                if (!fileExists(path)) nameFile(oldName, path);
            } catch (const RunError&) {
            }
        }
        MsgValues.FileName = fixed(path, 100);
        ShowErrMsg("GDCMM052", e.Number, step);
        closeAll();
        return RetCode = 0;
    }
    ShowMsg("GDCMM054");
    closeAll();
    return RetCode = -1;
}

} // namespace kv
