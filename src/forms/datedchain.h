// The dated list of the address form and the misc form: the records of one owner's chain in
// chain order, newest date first, numbered from 1, with the position n of the record shown.
// The forms show it as N - n + 1 "of" N, so the newest record is number N of N. A record is
// placed by its date ahead of every record with the same date, and its neighbours are
// relinked on disk. The records themselves are read and linked through the form's access, so
// the one list serves the ADDRESS chains and the MISCINFO chains alike. A walk never takes
// more steps than the dataset holds records; a chain that loops or does not read is reported
// (XXXXM095) and never relinked past the damage.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kv {

// The commands the address and misc forms share, by the caption of the button pressed.
struct DatedCommands {
    std::function<void(int mode)> setup; // 1 browse, 2 update, 3 edit
    std::function<void()> show;          // the current record, in browse mode
    std::function<void()> blank;         // a blank entry for a new record
    std::function<void()> save;          // RetCode -1 when the record was stored
    std::function<void()> remove;        // delete the current record
    std::function<void()> close;         // unload the form
};

class DatedChain;
// Runs "Update", "Change", "Add", "Delete", "Cancel", "Save" or "Return"; false for a
// caption that is the form's own.
bool runDatedCommand(const std::string& caption, const DatedChain& chain, const DatedCommands& c);

class DatedChain {
  public:
    struct Access {
        std::string name; // for the damaged-chain message: "address", "education", ...
        // Reads record r: its next link and its date; false when it cannot be read.
        std::function<bool(int r, int& next, int& year, int& md)> read;
        // Reads record r, sets its next link and writes it; false when that fails.
        std::function<bool(int r, int next)> link;
        std::function<int32_t()> limit; // most records the dataset holds
    };
    explicit DatedChain(Access access) : access_(std::move(access)) {}

    int count() const { return static_cast<int>(entries_.size()); }
    // Position of the record shown, 1 for the newest; 0 when the list is empty.
    int index() const { return n_; }
    // Record at position i (1 to count), 0 outside.
    int entry(int i) const;
    int current() const { return entry(n_); }
    int head() const { return head_; }
    void setIndex(int i);
    // The navigation buttons: 0 "<<" the oldest, 1 "<-" an older one, 2 "->" a newer one,
    // 3 ">>" the newest.
    void go(int button);
    // N - n + 1 and N as the forms show them; empty while the list is.
    std::string shownNumber() const;
    std::string countText() const;
    void clear();

    // The chain from its head as linked; false when it had to stop early (reported).
    bool build(int head);
    // Places record rec by its date into the chain and relinks its neighbours; rec becomes the
    // record shown. A chain that cannot be walked gets rec at its head. False when a link
    // could not be written.
    bool place(int rec);
    // Takes the record shown out of the list and the chain (its predecessor is relinked); the
    // record after it is shown next, or the one before it when it was the last.
    bool remove();

  private:
    Access access_;
    std::vector<int> entries_;
    int n_ = 0, head_ = 0;
};

} // namespace kv
