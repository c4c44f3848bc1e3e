// The family file checker: the datasets read whole, each record taken apart at its offsets.
#include "support/familycheck.h"

#include "support/session.h"

#include <cstdint>
#include <functional>
#include <sstream>
#include <vector>

namespace kvtest {

namespace {

int u8(const std::string& b, size_t at) {
    return at < b.size() ? static_cast<unsigned char>(b[at]) : 0;
}
// A stored record number: 1 to 32767 as they are, 32768 to 65534 as negative 16-bit values.
int32_t recNo(const std::string& b, size_t at) {
    const int32_t v = static_cast<int16_t>(u8(b, at) | (u8(b, at + 1) << 8));
    return v < 0 ? v + 65535 : v;
}

struct Checker {
    std::string name, addr, misc;
    size_t addrLen = 108;
    int32_t persons = 0, addrHighest = 0, miscHighest = 0;
    std::vector<int> addrSeen, miscSeen;
    std::ostringstream out;

    std::string miscRec(int32_t n) const { return misc.substr(static_cast<size_t>(n) * 50, 50); }
    std::string addrRec(int32_t n) const {
        return addr.substr(static_cast<size_t>(n) * addrLen, addrLen);
    }

    // Takes MISCINFO record n for a chain; false (with the fault) when it may not be used.
    bool takeMisc(int32_t n, const char* what, std::initializer_list<int> kinds) {
        if (n < 1 || n > miscHighest) {
            out << what << " names MISCINFO record " << n << " past the end; ";
            return false;
        }
        const int kind = u8(misc, static_cast<size_t>(n) * 50);
        bool ok = false;
        for (int k : kinds)
            ok = ok || k == kind;
        if (!ok) {
            out << what << " names MISCINFO record " << n << " of kind " << kind << "; ";
            return false;
        }
        if (miscSeen[static_cast<size_t>(n)]++ != 0) {
            out << "MISCINFO record " << n << " is reached twice (" << what << "); ";
            return false;
        }
        return true;
    }

    void comments(int32_t head, const char* what) {
        for (int32_t n = head, prev = 0; n != 0;) {
            if (!takeMisc(n, what, {5, 'F'})) return;
            const std::string r = miscRec(n);
            if (recNo(r, 8) != prev) out << "comment " << n << " names " << recNo(r, 8)
                                         << " before it, not " << prev << "; ";
            prev = n;
            n = recNo(r, 6);
        }
    }

    void addresses(int32_t head, const char* what) {
        for (int32_t n = head; n != 0;) {
            if (n < 1 || n > addrHighest) {
                out << what << " names address " << n << " past the end; ";
                return;
            }
            const std::string r = addrRec(n);
            if (u8(r, 0) != 2 || addrSeen[static_cast<size_t>(n)]++ != 0) {
                out << what << " reaches address " << n << " free or twice; ";
                return;
            }
            comments(recNo(r, 8), "an address's comments");
            n = recNo(r, 6);
        }
    }

    void places(int32_t head, const char* what) {
        for (int32_t n = head; n != 0;) {
            if (!takeMisc(n, what, {4, '4', 12})) return;
            const std::string r = miscRec(n);
            n = u8(r, 0) == 12 ? recNo(r, 6) : 0;
        }
    }

    void items(int32_t head, int kind) {
        for (int32_t n = head; n != 0;) {
            if (!takeMisc(n, "an item chain", {kind, '0' + kind, kind == 10 ? 'A' : kind})) return;
            const std::string r = miscRec(n);
            addresses(recNo(r, 8), "an item's addresses");
            comments(recNo(r, 10), "an item's comments");
            n = recNo(r, 6);
        }
    }

    void events(int32_t head) {
        for (int32_t n = head; n != 0;) {
            if (!takeMisc(n, "an event chain", {6, 11})) return;
            const std::string r = miscRec(n);
            comments(recNo(r, 10), "an event's comments");
            places(recNo(r, 12), "an event's long place");
            n = recNo(r, 6);
        }
    }

    void families(int32_t person, int32_t head) {
        for (int32_t n = head, steps = 0; n != 0 && steps <= miscHighest; ++steps) {
            if (n < 1 || n > miscHighest || (u8(misc, static_cast<size_t>(n) * 50) != 3 &&
                                             u8(misc, static_cast<size_t>(n) * 50) != '3')) {
                out << "person " << person << " names family " << n << " that is none; ";
                return;
            }
            const std::string r = miscRec(n);
            const int32_t p1 = recNo(r, 4), p2 = recNo(r, 22);
            if (p1 != person && p2 != person) {
                out << "family " << n << " in the chain of " << person << " is not theirs; ";
                return;
            }
            // A family is walked once, from its first partner (or its only one).
            const int32_t owner = p1 != 0 ? p1 : p2;
            if (owner == person) {
                if (miscSeen[static_cast<size_t>(n)]++ != 0) {
                    out << "family " << n << " is reached twice; ";
                    return;
                }
                addresses(recNo(r, 8), "a family's addresses");
                comments(recNo(r, 10), "a family's comments");
                places(recNo(r, 20), "a family's places");
            }
            n = p1 == person ? recNo(r, 6) : recNo(r, 24);
        }
    }

    void children(int32_t p) {
        const auto rec = [&](int32_t id) { return name.substr(static_cast<size_t>(id) * 100, 100); };
        std::vector<char> inChain(static_cast<size_t>(persons) + 1, 0);
        for (int32_t c = recNo(rec(p), 7), steps = 0; c != 0; ++steps) {
            if (c < 1 || c > persons || steps > persons || inChain[static_cast<size_t>(c)]) {
                out << "the child chain of " << p << " leaves the file or loops; ";
                return;
            }
            inChain[static_cast<size_t>(c)] = 1;
            const std::string r = rec(c);
            if (recNo(r, 3) != p && recNo(r, 5) != p) {
                out << "the child chain of " << p << " names " << c << ", not a child; ";
                return;
            }
            c = recNo(r, 3) == p ? recNo(r, 9) : recNo(r, 11);
        }
        for (int32_t c = 1; c <= persons; ++c) {
            const std::string r = rec(c);
            if ((recNo(r, 3) == p || recNo(r, 5) == p) && !inChain[static_cast<size_t>(c)])
                out << c << " is missing from the child chain of " << p << "; ";
        }
    }

    void freeChain(const std::string& set, int32_t head, int32_t count, int32_t highest,
                   const std::function<bool(int32_t)>& isFree, const std::function<int32_t(int32_t)>& next,
                   std::vector<int>& seen) {
        int32_t n = head, found = 0;
        for (; n != 0 && found <= highest; ++found) {
            if (n < 1 || n > highest || !isFree(n) || seen[static_cast<size_t>(n)]++ != 0) {
                out << "the free " << set << " chain reaches " << n << " in use, past the end or twice; ";
                return;
            }
            n = next(n);
        }
        if (found != count) out << "the free " << set << " chain holds " << found << ", its count says " << count << "; ";
    }

    std::string run() {
        if (name.size() < 100 || name[0] != 'N') return "no NAME header; ";
        persons = recNo(name, 3);
        if (name.size() < static_cast<size_t>(persons + 1) * 100)
            out << "NAME counts " << persons << " persons past its end; ";
        if (addr.size() < 19 || addr[0] != 'A') return out.str() + "no ADDRESS header; ";
        if (misc.size() < 19 || misc[0] != 'M') return out.str() + "no MISCINFO header; ";
        addrLen = (u8(addr, 1) & 0xFF) != 0 ? 152 : 108;
        addrHighest = recNo(addr, 3);
        miscHighest = recNo(misc, 3);
        if (addrHighest > 0 && addr.size() < static_cast<size_t>(addrHighest + 1) * addrLen)
            out << "ADDRESS counts " << addrHighest << " records past its end; ";
        if (miscHighest > 0 && misc.size() < static_cast<size_t>(miscHighest + 1) * 50)
            out << "MISCINFO counts " << miscHighest << " records past its end; ";
        if (!out.str().empty()) return out.str();
        addrSeen.assign(static_cast<size_t>(addrHighest) + 1, 0);
        miscSeen.assign(static_cast<size_t>(miscHighest) + 1, 0);
        for (int32_t p = 1; p <= persons; ++p) {
            const std::string r = name.substr(static_cast<size_t>(p) * 100, 100);
            children(p);
            places(recNo(r, 13), "a person's places");
            families(p, recNo(r, 15));
            addresses(recNo(r, 19), "a person's addresses");
            comments(recNo(r, 21), "a person's comments");
            for (int k = 0; k < 4; ++k)
                items(recNo(r, 23 + 2 * static_cast<size_t>(k)), 7 + k);
            events(recNo(r, 31));
        }
        freeChain("ADDRESS", recNo(addr, 15), u8(addr, 17) | (u8(addr, 18) << 8), addrHighest,
                  [&](int32_t n) { return u8(addr, static_cast<size_t>(n) * addrLen) == 0xFF; },
                  [&](int32_t n) { return recNo(addrRec(n), 6); }, addrSeen);
        freeChain("MISCINFO", recNo(misc, 15), recNo(misc, 17), miscHighest,
                  [&](int32_t n) { return u8(misc, static_cast<size_t>(n) * 50) == 0xFF; },
                  [&](int32_t n) { return recNo(miscRec(n), 6); }, miscSeen);
        for (int32_t n = 1; n <= addrHighest; ++n)
            if (addrSeen[static_cast<size_t>(n)] == 0) out << "address " << n << " is unreachable; ";
        for (int32_t n = 1; n <= miscHighest; ++n)
            if (miscSeen[static_cast<size_t>(n)] == 0)
                out << "MISCINFO record " << n << " of kind " << u8(misc, static_cast<size_t>(n) * 50)
                    << " is unreachable; ";
        return out.str();
    }
};

} // namespace

std::string familyFileFaults(const Session& s) {
    Checker c;
    c.name = s.readFile("KINVAULT.NAM");
    c.addr = s.readFile("KINVAULT.ADR");
    c.misc = s.readFile("KINVAULT.OTH");
    return c.run();
}

} // namespace kvtest
