#pragma once
// Stand-in of the Facebook SDK: the start and the two privacy switches the Facebook bridge calls,
// each recorded. Quiet default: Init calls its handler at once. Scripted: a late start (the
// handler runs when CompleteInit is called), never (the handler is never called), or Init throws
// an argument error, a not-supported error or another error with a given message.
//
// Threading: every operation is safe from any thread; a late handler runs on the thread that calls
// CompleteInit.
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/sdk/sdk_call_record.h"

namespace sdk {

class FacebookArgumentException : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};
class FacebookNotSupportedException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class FB {
public:
    static bool IsInitialized();
    static void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity = nullptr,
                     const std::string& authResponse = "");

    class Mobile {
    public:
        static void SetAdvertiserIDCollectionEnabled(bool enabled);
        static void SetAutoLogAppEventsEnabled(bool enabled);
    };

    enum class ThrowKind { Argument, NotSupported, Other };
    struct Script {
        StartMode start = StartMode::AtOnce;
        ThrowKind throwKind = ThrowKind::Other;
        std::string throwMessage = "Facebook: the SDK could not start";
        bool alreadyInitialized = false;
    };
    static void SetScript(const Script& script);
    static void CompleteInit();
    static CallRecord& Record();
    static void ResetForTests();
};

}  // namespace sdk
