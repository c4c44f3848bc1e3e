// Field encoders of the relationship work file records.
#include "store/workrecords.h"

#include "platform/bytes.h"

namespace kv {

WorkHDR decodeWorkHDR(const std::string& b) {
    WorkHDR h;
    h.Magic = getText(b, 0, 1);      // 0, 1
    h.Kind = getU8(b, 1);            // 1, 1
    h.State = getU8(b, 2);           // 2, 1
    h.Options = getU8(b, 3);         // 3, 1
    h.StampYear = getI16(b, 4);      // 4, 2
    h.StampMonthDay = getI16(b, 6);  // 6, 2
    h.StampTime = getI16(b, 8);      // 8, 2
    h.BuiltYear = getI16(b, 10);     // 10, 2
    h.BuiltMonthDay = getI16(b, 12); // 12, 2
    h.MaxGL = getI16(b, 14);         // 14, 2
    h.MaxLevel = getI16(b, 16);      // 16, 2
    h.HighGL = getU8(b, 18);         // 18, 1
    h.HighLevel = getU8(b, 19);      // 19, 1
    h.Reserved = getU8(b, 20);       // 20, 1
    h.DeepestGen = getU8(b, 21);     // 21, 1
    h.Ancestors = getI32(b, 22);     // 22, 4
    h.Persons = getI32(b, 26);       // 26, 4
    h.Records = getI32(b, 30);       // 30, 4
    return h;
}

std::string encodeWorkHDR(const WorkHDR& h) {
    std::string b(WorkHdrLen, '\0');
    putText(b, 0, 1, h.Magic);      // 0, 1
    putU8(b, 1, h.Kind);            // 1, 1
    putU8(b, 2, h.State);           // 2, 1
    putU8(b, 3, h.Options);         // 3, 1
    putI16(b, 4, h.StampYear);      // 4, 2
    putI16(b, 6, h.StampMonthDay);  // 6, 2
    putI16(b, 8, h.StampTime);      // 8, 2
    putI16(b, 10, h.BuiltYear);     // 10, 2
    putI16(b, 12, h.BuiltMonthDay); // 12, 2
    putI16(b, 14, h.MaxGL);         // 14, 2
    putI16(b, 16, h.MaxLevel);      // 16, 2
    putU8(b, 18, h.HighGL);         // 18, 1
    putU8(b, 19, h.HighLevel);      // 19, 1
    putU8(b, 20, h.Reserved);       // 20, 1
    putU8(b, 21, h.DeepestGen);     // 21, 1
    putI32(b, 22, h.Ancestors);     // 22, 4
    putI32(b, 26, h.Persons);       // 26, 4
    putI32(b, 30, h.Records);       // 30, 4
    return b;
}

AncestorREC decodeAncestorREC(const std::string& b) {
    AncestorREC r;
    r.Seq = getI32(b, 0);          // 0, 4
    r.Ahnentafel = getF64(b, 4);   // 4, 8
    r.PersonId = getI16(b, 12);    // 12, 2
    r.Flags = getI16(b, 14);       // 14, 2
    r.FirstLevel = getI32(b, 16);  // 16, 4
    r.FirstParent = getI32(b, 20); // 20, 4
    r.Child = getI32(b, 24);       // 24, 4
    r.PrevOccur = getI32(b, 28);   // 28, 4
    r.NextOccur = getI32(b, 32);   // 32, 4
    return r;
}

std::string encodeAncestorREC(const AncestorREC& r) {
    std::string b(AncestorRecLen, '\0');
    putI32(b, 0, r.Seq);          // 0, 4
    putF64(b, 4, r.Ahnentafel);   // 4, 8
    putI16(b, 12, r.PersonId);    // 12, 2
    putI16(b, 14, r.Flags);       // 14, 2
    putI32(b, 16, r.FirstLevel);  // 16, 4
    putI32(b, 20, r.FirstParent); // 20, 4
    putI32(b, 24, r.Child);       // 24, 4
    putI32(b, 28, r.PrevOccur);   // 28, 4
    putI32(b, 32, r.NextOccur);   // 32, 4
    return b;
}

GenLevelREC decodeGenLevelREC(const std::string& b) {
    GenLevelREC r;
    r.Entry = getI32(b, 0);   // 0, 4
    r.Gen = getI16(b, 4);     // 4, 2
    r.Level = getI16(b, 6);   // 6, 2
    r.Prev = getI32(b, 8);    // 8, 4
    r.Next = getI32(b, 12);   // 12, 4
    r.Linked = getU16(b, 16); // 16, 2
    r.Count = getU16(b, 18);  // 18, 2
    return r;
}

std::string encodeGenLevelREC(const GenLevelREC& r) {
    std::string b(GenLevelRecLen, '\0');
    putI32(b, 0, r.Entry);   // 0, 4
    putI16(b, 4, r.Gen);     // 4, 2
    putI16(b, 6, r.Level);   // 6, 2
    putI32(b, 8, r.Prev);    // 8, 4
    putI32(b, 12, r.Next);   // 12, 4
    putI16(b, 16, r.Linked); // 16, 2
    putI16(b, 18, r.Count);  // 18, 2
    return b;
}

DescendantREC decodeDescendantREC(const std::string& b) {
    DescendantREC r;
    r.LevelRec = getI32(b, 0);    // 0, 4
    r.Parent = getI32(b, 4);      // 4, 4
    r.NextOnLevel = getI32(b, 8); // 8, 4
    r.PersonId = getI16(b, 12);   // 12, 2
    r.Flags = getI16(b, 14);      // 14, 2
    r.NextOccur = getI32(b, 16);  // 16, 4
    r.FirstChild = getI32(b, 20); // 20, 4
    r.SiblingNo = getU8(b, 24);   // 24, 1
    r.Children = getU8(b, 25);    // 25, 1
    return r;
}

std::string encodeDescendantREC(const DescendantREC& r) {
    std::string b(DescendantRecLen, '\0');
    putI32(b, 0, r.LevelRec);    // 0, 4
    putI32(b, 4, r.Parent);      // 4, 4
    putI32(b, 8, r.NextOnLevel); // 8, 4
    putI16(b, 12, r.PersonId);   // 12, 2
    putI16(b, 14, r.Flags);      // 14, 2
    putI32(b, 16, r.NextOccur);  // 16, 4
    putI32(b, 20, r.FirstChild); // 20, 4
    putU8(b, 24, r.SiblingNo);   // 24, 1
    putU8(b, 25, r.Children);    // 25, 1
    return b;
}

} // namespace kv
