// The text of a comment chain as stored and as typed. A chain holds its text in pieces of 38
// characters, with each line break stored as "\". A "\" that the user typed is stored as the
// byte 0x81, which Windows-1252 leaves undefined and no typing can produce, so a line break
// and a typed "\" never read alike. The comments form, the report engine and the exchange
// programs read and write comment text through these helpers only.
#pragma once

#include <string>

namespace kv {

// Text of one comment record.
constexpr int CommentPieceLen = 38;
// A stored line break, and the stored form of a typed "\".
constexpr char CommentBreak = '\\';
constexpr char StoredBackslash = '\x81';

// The stored form of a typed text: each line break (CR LF, or a lone CR or LF) becomes "\",
// each "\" becomes StoredBackslash; the blanks at the very end are dropped.
std::string commentStoredText(const std::string& typed);

// The typed form of a stored text (the pieces of a chain run together): each "\" becomes
// CR LF; the blanks after the last line break are dropped.
std::string commentTypedText(const std::string& stored);

// A stored text that holds no line break, as it reads: StoredBackslash becomes "\".
std::string commentLineText(const std::string& stored);

} // namespace kv
