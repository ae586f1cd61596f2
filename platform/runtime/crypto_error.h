#pragma once
// The error every crypto routine throws: a failed library call, bad arguments, or data that does
// not decipher (wrong key, damaged bytes, bad padding). Never swallowed, never turned into output.

#include <stdexcept>
#include <string>

namespace rt {

class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws a CryptoError with the caller's context and the oldest queued library error; the queue is
// cleared so a stale entry cannot leak into a later, unrelated report.
[[noreturn]] void ThrowCryptoFailure(const char* what);

}  // namespace rt
