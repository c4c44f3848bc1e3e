// The conversion of the ADDRESS dataset from short (108-byte) to long (152-byte) records,
// keeping the old dataset under the extension OAF (program id REDORID, messages GDCM).
#pragma once

#include <string>

namespace kv {

// -1 after a conversion, 0 after an error, a refusal or a dataset already long; RetCode
// takes the same value.
int ConvertToLongAddresses();

// The old file's name: the file name of the path up to and including its first "." and
// "OAF", or the path and ".OAF" when the file name has no ".". The folder stays as it is.
std::string oldAddressName(const std::string& path);

// The 134-byte long detail of a 108-byte short address record, as the conversion writes it.
std::string longAddressDetail(const std::string& shortRecord);

} // namespace kv
