// The printer setup store: the printer definition file's header, one slot per setup with its
// record, device name, font name and list links, the current setup; opening, loading and
// writing the printer definition file, choosing the current setup, and start-up's loader
// with its fallback names and the built-in default setup.
#pragma once

#include "base/deffile.h"
#include "base/liststore.h"
#include "output/prtsetup.h"

#include <string>
#include <vector>

namespace kv {

// Signature "PDF", status 1 in a loadable file; DirCount the number of setups, EntryCount
// the default setup's slot, FileLen the file's length.
extern DefFileHdr PrtDefnHeader;
extern int PrinterSlots;
extern std::vector<PrtSetup> PrinterRecs;       // slots 0..PrinterSlots
extern std::vector<std::string> PrinterDevices; // device name last used by each setup
extern std::vector<std::string> PrinterFonts;   // font name of each setup
extern std::vector<ListLinkRec> PrinterLinks;
extern ListHdr PrinterList; // "PSETUPS"
extern PrtSetup CurPrinter;

// BaseDir + the configured printer definition name (blanks cut) + ".PDF".
std::string prtFileName();
// File number of the printer definition file while "READ", "WRITE" or "NEW" leave it open.
int prtFileNo();

// "INIT", "READ", "WRITE" or "NEW", with a trailing "Q" for no file locator and fewer
// messages. RetCode -1 done; "INIT" loads every setup and makes the default one current.
void OpenPrtDefFile(const std::string& request);
// Makes the setup of that name (blank-padded to 15, case counts) current, or the default
// one for the word "DEFAULT". RetCode -1 done; an unknown name shows XXXXM026.
void SelectPrtSetup(const std::string& name);
// Writes every setup of the store, in name order, into a new printer definition file
// ("NEW" through the file locator; "NEWQ" to the configured name) beside the old one and
// renames it over the old one, then loads it again and makes the same setup current.
// RetCode -1 done; after a failure the old file is as it was.
void savePrinterSetups(const std::string& request = "NEW");

// The one built-in setup "QRKINIT", used when no printer definition file can be read.
void installDefaultPrinter();
// Start-up: the configured printer definition file, else the previous name, else
// "QRKWPRNT", else the built-in setup. RetCode -1; no file is left open.
void LoadPrinterSetups();

} // namespace kv
