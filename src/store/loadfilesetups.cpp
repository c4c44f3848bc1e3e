// LoadFileSetups: the fallback names and the built-in default setup.
#include "store/loadfilesetups.h"

#include "base/state.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"
#include "store/famdefn.h"
#include "store/openfdf.h"
#include "store/setupstore.h"

namespace kv {

void LoadFileSetups() {
    RetCode = 0;
    prepareSetupList();
    for (;;) {
        FamDefnHDR hdr;
        bool readable = true;
        try {
            std::string name = fdfFileName();
            int fn = freeFile();
            openFile(name, OpenMode::Input, fn);
            closeFile(fn);
            openFile(name, OpenMode::Binary, fn, Access::Read);
            hdr = decodeFamDefnHDR(getBytesExact(fn, 1, FamDefnHdrLen));
            closeFile(fn);
        } catch (const RunError&) {
            readable = false;
        }
        if (readable) {
            if (hdr.Signature != "FDF" || hdr.Version > 1) {
                buildDefaultSetup();
                RetCode = -1;
            } else {
                OpenFdfFile("INITQ");
                // A file whose setups cannot be read is no better than a missing one.
                if (RetCode != -1) {
                    buildDefaultSetup();
                    RetCode = -1;
                }
            }
            break;
        }
        std::string cfg = padTo(Config.FilesName, 8), prev = padTo(SysState.PrevFilesName, 8);
        if (cfg != prev) {
            Config.FilesName = prev;
        } else if (cfg != padTo("QRKFILES", 8)) {
            Config.FilesName = SysState.PrevFilesName = padTo("QRKFILES", 8);
        } else {
            buildDefaultSetup();
            RetCode = -1;
            break;
        }
    }
    closeAll();
}

} // namespace kv
