// A family file for the data check and the duplicate search, made through the store's own
// record and chain procedures, and the run of a validation pass to a text file.
#pragma once

#include "store/famrecords.h"
#include "support/familyfix.h"
#include "support/session.h"

#include <functional>
#include <string>
#include <vector>

namespace kvtest {

class VldtSession : public Session {
  public:
    VldtSession();
    // Opens the family file for writing around the change.
    void change(const std::function<void()>& edit);
    // Changes person id in its record.
    void setPerson(int id, const std::function<void(kv::NameREC&)>& edit);
    // Every person selected.
    void selectAll();
    // Loads the utility form with the setup and runs its pass to OUT.TXT; the report's lines.
    std::vector<std::string> run(const std::string& setup, int paperChars = 100);
    // Presses the utility form's Save and reads the select file it wrote: the codes of the
    // persons 1 to the highest id.
    std::vector<int> saveFlagged();
    // The lines of the error list (after the ruler under its heading, up to the first blank
    // line), right-trimmed.
    static std::vector<std::string> errorLines(const std::vector<std::string>& report);
};

} // namespace kvtest
