// Layout of the family definition file (.FDF): the 14-byte header, the 21-byte file entries
// (one per FILES slot 1 to 14) and one block per setup, a FamSetup record (150 bytes in
// version 1, 146 in version 0) followed by its four 12-character file names.
#pragma once

#include <string>

namespace kv {

constexpr int FamDefnHdrLen = 14;
constexpr int FamDefnFileLen = 21;
constexpr int FamSetupLen = 150;
constexpr int FamSetupLenV0 = 146;
constexpr int SetupFileNameLen = 12;
constexpr int SetupFileNames = 4;

struct FamDefnHDR {
    std::string Signature = "   "; // 0, 3: "FDF"
    int Version = 0;               // 3, 1: the version character's code
    int SetupFileCount = 0;        // 4, 2
    int SharedFileCount = 0;       // 6, 2
    int SetupCount = 0;            // 8, 2
    int DefaultSetup = 0;          // 10, 2: 1-based
    int FileLength = 0;            // 12, 2
};
FamDefnHDR decodeFamDefnHDR(const std::string& b);
std::string encodeFamDefnHDR(const FamDefnHDR& h);

struct FamDefnFileREC {
    std::string Key = std::string(8, ' ');       // 0, 8
    std::string Kind = " ";                      // 8, 1
    std::string FileName = std::string(12, ' '); // 9, 12
};
FamDefnFileREC decodeFamDefnFileREC(const std::string& b);
std::string encodeFamDefnFileREC(const FamDefnFileREC& r);

struct FamSetup {
    std::string Name = std::string(8, ' ');            // 0, 8
    std::string Description = std::string(30, ' ');    // 8, 30
    std::string FamilyDrive = " ";                     // 38, 1
    std::string FamilyFolder = std::string(25, ' ');   // 39, 25
    std::string WorkDrive = " ";                       // 64, 1
    std::string WorkFolder = std::string(25, ' ');     // 65, 25
    std::string TransferDrive = " ";                   // 90, 1
    std::string TransferFolder = std::string(25, ' '); // 91, 25
    std::string ReportDrive = " ";                     // 116, 1
    std::string ReportFolder = std::string(25, ' ');   // 117, 25
    std::string FileDrives = std::string(4, ' ');      // 142, 4
    int BaseId = 0;                                    // 146, 2 (version 1)
    int RelCount = 0;                                  // 148, 2 (version 1)
};
// Version 0 records stop after FileDrives: the base person and relatives count read as 0.
FamSetup decodeFamSetup(const std::string& b, int version = 1);
std::string encodeFamSetup(const FamSetup& s); // FamSetupLen bytes

} // namespace kv
