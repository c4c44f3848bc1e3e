// The dated list of the address and misc forms.
#include "forms/datedchain.h"

#include "base/state.h"
#include "store/attachedchains.h"

#include <algorithm>
#include <unordered_set>

namespace kv {

namespace {

// The first date is not older than the second.
bool notOlder(int year, int md, int otherYear, int otherMd) {
    return year > otherYear || (year == otherYear && md >= otherMd);
}

} // namespace

int DatedChain::entry(int i) const {
    return i >= 1 && i <= count() ? entries_[static_cast<size_t>(i - 1)] : 0;
}

void DatedChain::setIndex(int i) {
    n_ = count() == 0 ? 0 : std::clamp(i, 1, count());
}

bool runDatedCommand(const std::string& caption, const DatedChain& chain, const DatedCommands& c) {
    if (caption == "Update") {
        c.setup(2);
    } else if (caption == "Return") {
        c.close();
    } else if (caption == "Change") {
        c.setup(3);
    } else if (caption == "Add") {
        c.blank();
        c.setup(3);
    } else if (caption == "Delete") {
        c.remove();
        if (chain.count() > 0) {
            c.show();
        } else {
            c.blank();
            c.setup(3);
        }
    } else if (caption == "Cancel") {
        if (chain.index() == 0)
            c.close();
        else
            c.show();
    } else if (caption == "Save") {
        c.save();
        if (RetCode == -1) c.show(); // else nothing was stored and the entry stays open
    } else {
        return false;
    }
    return true;
}

void DatedChain::go(int button) {
    switch (button) {
    case 0:
        setIndex(count());
        break;
    case 1:
        if (n_ < count()) setIndex(n_ + 1);
        break;
    case 2:
        if (n_ > 1) setIndex(n_ - 1);
        break;
    default:
        setIndex(1);
        break;
    }
}

std::string DatedChain::shownNumber() const {
    return count() == 0 ? "" : std::to_string(count() - n_ + 1);
}

std::string DatedChain::countText() const {
    return count() == 0 ? "" : std::to_string(count());
}

void DatedChain::clear() {
    entries_.clear();
    n_ = 0;
    head_ = 0;
}

bool DatedChain::build(int head) {
    entries_.clear();
    n_ = 0;
    head_ = head;
    std::unordered_set<int> seen;
    const int32_t limit = access_.limit();
    bool whole = true;
    for (int r = head; r != 0;) {
        if (count() >= limit || !seen.insert(r).second) {
            reportDamagedChain(access_.name, head, r);
            whole = false;
            break;
        }
        int next = 0, year = 0, md = 0;
        if (!access_.read(r, next, year, md)) {
            whole = false;
            break;
        }
        entries_.push_back(r);
        r = next;
    }
    if (count() > 0) {
        n_ = 1;
        head_ = entries_[0];
    }
    return whole;
}

bool DatedChain::place(int rec) {
    if (rec == 0) return true;
    int recNext = 0, year = 0, md = 0;
    if (!access_.read(rec, recNext, year, md)) return false;
    if (head_ == 0) head_ = rec;

    std::vector<int> list;
    std::unordered_set<int> seen;
    const int32_t limit = access_.limit();
    int pos = 0;
    bool damaged = false;
    for (int r = head_; r != 0;) {
        if (static_cast<int32_t>(list.size()) >= limit || !seen.insert(r).second) {
            reportDamagedChain(access_.name, head_, r);
            damaged = true;
            break;
        }
        int next = recNext, rYear = year, rMd = md;
        if (r != rec && !access_.read(r, next, rYear, rMd)) {
            damaged = true;
            break;
        }
        if (pos == 0 && notOlder(year, md, rYear, rMd)) {
            list.push_back(rec);
            pos = static_cast<int>(list.size());
        }
        if (r == rec) {
            // Met again behind the place it took: the chain runs through it twice.
            if (pos != static_cast<int>(list.size())) {
                reportDamagedChain(access_.name, head_, r);
                damaged = true;
                break;
            }
        } else {
            list.push_back(r);
        }
        r = next;
    }

    if (damaged) {
        // What follows the damage is never relinked: the record goes first.
        list.erase(std::remove(list.begin(), list.end(), rec), list.end());
        const int oldHead = head_;
        entries_.assign(1, rec);
        entries_.insert(entries_.end(), list.begin(), list.end());
        n_ = 1;
        head_ = rec;
        return oldHead == rec || access_.link(rec, oldHead);
    }
    if (pos == 0) {
        list.push_back(rec);
        pos = static_cast<int>(list.size());
    }
    entries_ = std::move(list);
    n_ = pos;
    head_ = entry(1);
    if (n_ > 1 && !access_.link(entry(n_ - 1), rec)) return false;
    if (recNext != entry(n_ + 1) && !access_.link(rec, entry(n_ + 1))) return false;
    return true;
}

bool DatedChain::remove() {
    if (n_ == 0) return true;
    if (n_ > 1 && !access_.link(entry(n_ - 1), entry(n_ + 1))) return false;
    entries_.erase(entries_.begin() + (n_ - 1));
    if (n_ > count()) n_ = count();
    head_ = entry(1);
    return true;
}

} // namespace kv
