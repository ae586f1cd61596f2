#pragma once
// Severities of the levelled logger and the two level choices of its settings object.
namespace Quorim::Logging {

enum class LogSeverity : int { VERBOSE = 0, INFO = 1, DEBUG = 2, WARNING = 3, ERROR = 4, EXCEPTION = 5 };

// A build's minimum severity; USE_EMITTER_LEVEL leaves the decision to the emitters' own minimums.
enum class LogSeverityWithEmitterLevel : int {
    USE_EMITTER_LEVEL = -1,
    VERBOSE = 0,
    INFO = 1,
    DEBUG = 2,
    WARNING = 3,
    ERROR = 4,
    EXCEPTION = 5,
};

// Store builds never go below errors.
enum class ProdLogSeverityWithEmitterLevel : int { ERROR = 4, EXCEPTION = 5 };

}  // namespace Quorim::Logging
