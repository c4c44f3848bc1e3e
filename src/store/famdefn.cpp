// Field-by-field encoders of the family definition file.
#include "store/famdefn.h"

#include "platform/bytes.h"

namespace kv {

FamDefnHDR decodeFamDefnHDR(const std::string& b) {
    FamDefnHDR h;
    h.Signature = getText(b, 0, 3);
    h.Version = getU8(b, 3);
    h.SetupFileCount = getI16(b, 4);
    h.SharedFileCount = getI16(b, 6);
    h.SetupCount = getI16(b, 8);
    h.DefaultSetup = getI16(b, 10);
    h.FileLength = getI16(b, 12);
    return h;
}

std::string encodeFamDefnHDR(const FamDefnHDR& h) {
    std::string b(FamDefnHdrLen, '\0');
    putText(b, 0, 3, h.Signature);
    putU8(b, 3, h.Version);
    putI16(b, 4, h.SetupFileCount);
    putI16(b, 6, h.SharedFileCount);
    putI16(b, 8, h.SetupCount);
    putI16(b, 10, h.DefaultSetup);
    putI16(b, 12, h.FileLength);
    return b;
}

FamDefnFileREC decodeFamDefnFileREC(const std::string& b) {
    FamDefnFileREC r;
    r.Key = getText(b, 0, 8);
    r.Kind = getText(b, 8, 1);
    r.FileName = getText(b, 9, 12);
    return r;
}

std::string encodeFamDefnFileREC(const FamDefnFileREC& r) {
    std::string b(FamDefnFileLen, ' ');
    putText(b, 0, 8, r.Key);
    putText(b, 8, 1, r.Kind);
    putText(b, 9, 12, r.FileName);
    return b;
}

FamSetup decodeFamSetup(const std::string& b, int version) {
    FamSetup s;
    s.Name = getText(b, 0, 8);
    s.Description = getText(b, 8, 30);
    s.FamilyDrive = getText(b, 38, 1);
    s.FamilyFolder = getText(b, 39, 25);
    s.WorkDrive = getText(b, 64, 1);
    s.WorkFolder = getText(b, 65, 25);
    s.TransferDrive = getText(b, 90, 1);
    s.TransferFolder = getText(b, 91, 25);
    s.ReportDrive = getText(b, 116, 1);
    s.ReportFolder = getText(b, 117, 25);
    s.FileDrives = getText(b, 142, 4);
    s.BaseId = version >= 1 ? getI16(b, 146) : 0;
    s.RelCount = version >= 1 ? getI16(b, 148) : 0;
    return s;
}

std::string encodeFamSetup(const FamSetup& s) {
    std::string b(FamSetupLen, ' ');
    putText(b, 0, 8, s.Name);
    putText(b, 8, 30, s.Description);
    putText(b, 38, 1, s.FamilyDrive);
    putText(b, 39, 25, s.FamilyFolder);
    putText(b, 64, 1, s.WorkDrive);
    putText(b, 65, 25, s.WorkFolder);
    putText(b, 90, 1, s.TransferDrive);
    putText(b, 91, 25, s.TransferFolder);
    putText(b, 116, 1, s.ReportDrive);
    putText(b, 117, 25, s.ReportFolder);
    putText(b, 142, 4, s.FileDrives);
    putI16(b, 146, s.BaseId);
    putI16(b, 148, s.RelCount);
    return b;
}

} // namespace kv
