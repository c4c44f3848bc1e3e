// FindLatestResidence. The family walk takes no more steps than the MISCINFO dataset has
// records, so a family chain that loops ends.
#include "store/residence.h"

#include "base/state.h"
#include "store/attachedchains.h"
#include "store/fambuffers.h"
#include "store/recaccess.h"

namespace kv {

int ResidenceAddress = 0;
int ResidencePartner = 0;

namespace {

const bool registered = (registerStateReset([] { ResidenceAddress = ResidencePartner = 0; }), true);

bool readFamily(int n) {
    GetMiscRec(n);
    if (RetCode != -1) return false;
    const int kind = static_cast<unsigned char>(MiscRecId.Kind.empty() ? 0 : MiscRecId.Kind[0]);
    return miscKindOf(kind) == KindFamily;
}

} // namespace

void FindLatestResidence() {
    const int self = PersonBuf.Id;
    const int own = PersonBuf.FirstAddress;
    ResidenceAddress = own;
    ResidencePartner = 0;
    int ownYear = 0, ownMD = 0;
    if (own != 0) {
        GetAddressRec(own);
        if (RetCode != -1) {
            ResidenceAddress = 0;
        } else {
            ownYear = AddrBuf.FromYear;
            ownMD = AddrBuf.FromMD;
        }
    }
    int family = PersonBuf.FirstFamily;
    for (int32_t steps = miscChainLimit(); family != 0 && steps > 0; --steps) {
        if (!readFamily(family)) break;
        const FamilyREC f = FamilyBuf;
        if (f.FirstAddress != 0) {
            GetAddressRec(f.FirstAddress);
            if (RetCode != -1) break;
            const bool later = AddrBuf.FromYear > ownYear ||
                               (AddrBuf.FromYear == ownYear && AddrBuf.FromMD >= ownMD);
            if (ResidenceAddress == 0 || later) {
                ResidenceAddress = f.FirstAddress;
                ResidencePartner = f.Partner1 == self ? f.Partner2 : f.Partner1;
            } else {
                GetAddressRec(ResidenceAddress);
            }
            break;
        }
        family = f.Partner1 == self ? f.Partner1Next : f.Partner2 == self ? f.Partner2Next : 0;
    }
}

} // namespace kv
