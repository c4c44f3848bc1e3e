// Layout of the family definition file (.FDF): the 14-byte header, the 21-byte file entries
// (one per FILES slot 1 to 14) and one block per setup, a FamSetup record (150 bytes in
// version 1, 146 in version 0) followed by its four 12-character file names.
#pragma once

#include "platform/recordlayout.h"

#include <string>

namespace kv {

constexpr int FamDefnHdrLen = 14;
constexpr int FamDefnFileLen = 21;
constexpr int FamSetupLen = 150;
constexpr int FamSetupLenV0 = 146;
constexpr int SetupFileNameLen = 12;
constexpr int SetupFileNames = 4;

struct FamDefnHDR {
    std::string Signature = "   "; // "FDF"
    int Version = 0;               // the version character's code
    int SetupFileCount = 0;
    int SharedFileCount = 0;
    int SetupCount = 0;
    int DefaultSetup = 0; // 1-based
    int FileLength = 0;
};
// clang-format off
inline constexpr RecordField<FamDefnHDR> FamDefnHDRFields[] = {
    {&FamDefnHDR::Signature,        0, 3, AsText},
    {&FamDefnHDR::Version,          3, 1, AsU8},
    {&FamDefnHDR::SetupFileCount,   4, 2, AsI16},
    {&FamDefnHDR::SharedFileCount,  6, 2, AsI16},
    {&FamDefnHDR::SetupCount,       8, 2, AsI16},
    {&FamDefnHDR::DefaultSetup,    10, 2, AsI16},
    {&FamDefnHDR::FileLength,      12, 2, AsI16},
};
// clang-format on
inline constexpr auto FamDefnHDRLayout = recordLayout(FamDefnHdrLen, FamDefnHDRFields);
FamDefnHDR decodeFamDefnHDR(const std::string& b);
std::string encodeFamDefnHDR(const FamDefnHDR& h);

struct FamDefnFileREC {
    std::string Key = std::string(8, ' ');
    std::string Kind = " ";
    std::string FileName = std::string(12, ' ');
};
// clang-format off
inline constexpr RecordField<FamDefnFileREC> FamDefnFileRECFields[] = {
    {&FamDefnFileREC::Key,      0,  8, AsText},
    {&FamDefnFileREC::Kind,     8,  1, AsText},
    {&FamDefnFileREC::FileName, 9, 12, AsText},
};
// clang-format on
inline constexpr auto FamDefnFileRECLayout = recordLayout(FamDefnFileLen, FamDefnFileRECFields);
FamDefnFileREC decodeFamDefnFileREC(const std::string& b);
std::string encodeFamDefnFileREC(const FamDefnFileREC& r);

struct FamSetup {
    std::string Name = std::string(8, ' ');
    std::string Description = std::string(30, ' ');
    std::string FamilyDrive = " ";
    std::string FamilyFolder = std::string(25, ' ');
    std::string WorkDrive = " ";
    std::string WorkFolder = std::string(25, ' ');
    std::string TransferDrive = " ";
    std::string TransferFolder = std::string(25, ' ');
    std::string ReportDrive = " ";
    std::string ReportFolder = std::string(25, ' ');
    std::string FileDrives = std::string(4, ' ');
    int BaseId = 0;   // version 1 only
    int RelCount = 0; // version 1 only
};
// clang-format off
inline constexpr RecordField<FamSetup> FamSetupFields[] = {
    {&FamSetup::Name,             0,  8, AsText},
    {&FamSetup::Description,      8, 30, AsText},
    {&FamSetup::FamilyDrive,     38,  1, AsText},
    {&FamSetup::FamilyFolder,    39, 25, AsText},
    {&FamSetup::WorkDrive,       64,  1, AsText},
    {&FamSetup::WorkFolder,      65, 25, AsText},
    {&FamSetup::TransferDrive,   90,  1, AsText},
    {&FamSetup::TransferFolder,  91, 25, AsText},
    {&FamSetup::ReportDrive,    116,  1, AsText},
    {&FamSetup::ReportFolder,   117, 25, AsText},
    {&FamSetup::FileDrives,     142,  4, AsText},
    {&FamSetup::BaseId,         146,  2, AsI16},
    {&FamSetup::RelCount,       148,  2, AsI16},
};
// clang-format on
inline constexpr auto FamSetupLayout = recordLayout(FamSetupLen, FamSetupFields);
// Version 0 records stop after FileDrives: the base person and relatives count read as 0.
FamSetup decodeFamSetup(const std::string& b, int version = 1);
std::string encodeFamSetup(const FamSetup& s); // FamSetupLen bytes

} // namespace kv
