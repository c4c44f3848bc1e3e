// Definition-file header and the shared opening checks of the message and table files.
#include "base/deffile.h"

#include "base/msg.h"
#include "base/state.h"
#include "base/tables.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"

namespace kv {

DefFileHdr decodeDefFileHdr(const std::string& b) {
    return decodeRecord(DefFileHdrLayout, b);
}

std::string encodeDefFileHdr(const DefFileHdr& h) {
    return encodeRecord(DefFileHdrLayout, h);
}

bool openDefFile(const std::string& path, const DefFileKind& kind, int& fn, DefFileHdr& hdr) {
    RetCode = 0;
    MsgValues.FileName = fixed(path, 100);
    while (!fileExists(path)) {
        ShowErrMsg("XXXXM030", ErrFileNotFound, 0);
        if (ReplyKey == 27) {
            closeAll();
            RetCode = 0;
            return false;
        }
    }
    int step = 1;
    try {
        fn = freeFile();
        openFile(path, OpenMode::Binary, fn, Access::Read);
        step = 2;
        hdr = decodeDefFileHdr(getBytesExact(fn, 1, DefFileHdrLen));
        MsgValues.Mvar = fixed(kind.signature, 50);
        // Counts that cannot fit the file are a damaged file, refused like a wrong signature.
        const long long len = lof(fn);
        bool fits = hdr.DirCount >= 0 && hdr.EntryCount >= 0 &&
                    DefFileHdrLen + static_cast<long long>(hdr.DirCount) * kind.dirEntryLen <= len;
        if (hdr.Signature != kind.signature || !fits) {
            ShowMsg(kind.badFileMsg);
            closeAll();
            RetCode = 0;
            return false;
        }
        if (hdr.Status != 0) {
            ShowMsg(kind.badStatusMsg);
            if (LastReply != answerKey(1)) {
                closeAll();
                RetCode = 0;
                return false;
            }
        }
        RetCode = -1;
        return true;
    } catch (const RunError& e) {
        ShowErrMsg("XXXXM030", e.Number, step);
        closeAll();
        RetCode = 0;
        return false;
    }
}

} // namespace kv
