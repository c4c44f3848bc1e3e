// Start-up's loads for tests: the shipped init sections, file names, tables and messages,
// a fixed stamp clock, the built-in setup, and an empty family file made through INIT.
#pragma once

#include "support/session.h"

namespace kvtest {

// The clock of the tests: 15 March 2024, 12:30.
constexpr int TodayYear = 2024, TodayMD = 315, NowHM = 1230;

// Loads the shipped definitions of the start folder (a Session(true)) as start-up does,
// with the prefixes QRK, the date format 0 and the stamp clock at the fixed time.
void loadShippedDefinitions();
// Makes the built-in setup current: datasets in the start folder, named by section FILES.
void useDefaultSetup();
// Creates the family file of the current setup through INIT, answering its two questions;
// leaves it closed and the message log empty.
void makeFamilyFile(Session& s, bool longPlaces = false, bool longAddresses = false);
// The shipped definitions, the report codes, the INITIAL report setup and the printer setups
// of a program run, with the built-in setup current and every folder the start folder.
void loadRunSetups(Session& s);

} // namespace kvtest
