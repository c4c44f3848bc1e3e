// Run-time errors of the platform layer, carrying the classic error numbers that the
// ERRMSGS table is keyed by.
#pragma once

#include <stdexcept>
#include <string>

namespace kv {

enum ErrNo : int {
    ErrInvalidCall = 5,
    ErrOverflow = 6,
    ErrSubscript = 9,
    ErrDivByZero = 11,
    ErrTypeMismatch = 13,
    ErrBadFileNameOrNumber = 52,
    ErrFileNotFound = 53,
    ErrBadFileMode = 54,
    ErrFileAlreadyOpen = 55,
    ErrDeviceIO = 57,
    ErrFileExists = 58,
    ErrDiskFull = 61,
    ErrInputPastEnd = 62,
    ErrBadRecordNumber = 63,
    ErrTooManyFiles = 67,
    ErrDeviceUnavailable = 68,
    ErrPermissionDenied = 70,
    ErrDiskNotReady = 71,
    ErrPathFileAccess = 75,
    ErrPathNotFound = 76,
};

// Thrown by every failing layer operation; procedures that trap their errors catch it and
// show their message by code with Number in [NVAR1].
struct RunError : std::runtime_error {
    int Number;
    explicit RunError(int number, const std::string& what = "")
        : std::runtime_error(what.empty() ? "run-time error " + std::to_string(number) : what),
          Number(number) {}
};

// Maps an errno value to the classic error number.
int errnoToErrNo(int err);

} // namespace kv
