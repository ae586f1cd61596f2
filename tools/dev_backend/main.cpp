// quorim_dev_backend: the development backend on 127.0.0.1 (see dev_backend.h and README.md).
// Stops on Ctrl-C or SIGTERM.
#include <signal.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "tools/dev_backend/dev_backend.h"

namespace {

// Returns the exit code for a bad command line, so that main can write "return Usage()"; --help
// ignores it and exits with 0.
int Usage() {
    std::fprintf(stderr,
                 "usage: quorim_dev_backend [options]\n"
                 "  --db FILE            SQLite database file (default: in memory, gone at exit)\n"
                 "  --port PORT          port on 127.0.0.1 (default 8080; 0 picks a free one)\n"
                 "  --port-file FILE     writes the port listened on to FILE once listening\n"
                 "  --bind ADDRESS       address to listen on (default 127.0.0.1); anything but loopback needs\n"
                 "                       --allow-remote\n"
                 "  --allow-remote       allow --bind to a non-loopback address: the backend trusts the ids\n"
                 "                       clients log in with, so it serves anyone who can connect as anyone\n"
                 "  --salt SALT          bcrypt salt setting signed logins are checked with (default: the game's)\n"
                 "  --token-lifetime S   seconds a player token lives (default 30 days)\n"
                 "  --geo-country CODE   country code of the geolocation answer (default DE)\n"
                 "  --fault RULE         \"METHOD /path [status=N] [delay=S] [close] [count=N] [from=T] [until=T]\n"
                 "                       [body=TEXT]\"; repeatable. METHOD and /path may be * (any; an exact rule\n"
                 "                       wins); from/until (T: 2027-01-04T20:00:00Z or ms since 1970) limit it to\n"
                 "                       [from, until) of the backend's clock: \"* * close from=A until=B\" is an outage\n"
                 "  --clock-file FILE    the date to use, read from FILE on every use: ms since 1970 UTC as decimal\n"
                 "                       text (missing, empty or garbled: the system clock)\n"
                 "  --seed S             new account ids derived from the whole number S (64-bit) and the accounts\n"
                 "                       stored, not random: the same on a fresh database, no clash on an old one\n"
                 "  --pubsub-key FILE    key file whose public key checks the publish token requests\n"
                 "                       (default: the packaged development key; its password is read from\n"
                 "                       $QR_PUBSUB_KEY_PASSWORD, else the default setting's)\n"
                 "  --remote-dir DIR     folder of the remote files served under /remote/ (default: the\n"
                 "                       packaged remote settings)\n"
                 "  --remote-refuse-prod answer 403 for the production segmentation file\n"
                 "  --remote-delay S     hold every remote-file answer S seconds\n"
                 "  --quiet              no line per request\n"
                 "The chat service's bot token is read from $QR_CHAT_BOT_TOKEN (unset: chat requests are refused).\n");
    return 2;
}

// Reads all of the text as a decimal number within [low, high]; on failure out keeps its old
// value.
bool Whole(const std::string& text, long low, long high, long& out) {
    char* end = nullptr;
    // strtol sets errno only on failure, so an older ERANGE would otherwise reject a good number.
    errno = 0;
    const long n = std::strtol(text.c_str(), &end, 10);
    // "12x" leaves end at 'x' and is refused. Overflow returns LONG_MAX or LONG_MIN, which the
    // full range given for --seed would let through, so only ERANGE catches it.
    if (text.empty() || *end || errno == ERANGE || n < low || n > high) return false;
    out = n;
    return true;
}

}  // namespace

// Exits with 0 after a stop signal or --help, 1 when starting or setting up the backend throws,
// and 2 for a bad command line or a refused address. Options are applied in order, so a repeated
// one overrides the earlier value, except --fault, which accumulates.
int main(int argc, char** argv) {
    dev_backend::BackendOptions options = dev_backend::BackendOptions::Packaged();
    // Set before the options are read, so that --port can still replace it.
    options.port = 8080;
    // No option takes this password or the bot token; an unset variable leaves the packaged value
    // alone.
    if (const char* password = std::getenv("QR_PUBSUB_KEY_PASSWORD")) options.pubSubKeyPassword = password;
    if (const char* token = std::getenv("QR_CHAT_BOT_TOKEN")) options.chatBotToken = token;
    options.logRequests = true;
    std::string portFile;
    std::vector<std::string> faults;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Moves i on to the value, so it must be called only once per option. The next argument is
        // taken whatever it looks like: "--db --quiet" names a file "--quiet". Null when the
        // option is the last argument.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        long n = 0;
        if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        } else if (arg == "--quiet") {
            options.logRequests = false;
        } else if (arg == "--allow-remote") {
            options.allowRemote = true;
        } else if (arg == "--remote-refuse-prod") {
            options.remoteRefuseProdSegmentation = true;
        } else if (arg == "--db" || arg == "--port-file" || arg == "--bind" || arg == "--salt" ||
                   arg == "--geo-country" || arg == "--fault" || arg == "--port" || arg == "--token-lifetime" ||
                   arg == "--pubsub-key" || arg == "--remote-dir" || arg == "--remote-delay" ||
                   arg == "--clock-file" || arg == "--seed") {
            // Fetched once for the whole group; the tests below then pick the setting it belongs
            // to. A new option with a value needs both a place in the condition above and a test
            // here.
            const char* v = value();
            if (!v) return Usage();
            if (arg == "--db") options.databasePath = v;
            if (arg == "--pubsub-key") options.pubSubKeyFile = v;
            if (arg == "--remote-dir") options.remoteFilesDir = v;
            if (arg == "--clock-file") options.clockFile = v;
            if (arg == "--seed") {
                if (!Whole(v, LONG_MIN, LONG_MAX, n)) return Usage();
                options.idSeed = n;
            }
            if (arg == "--remote-delay") {
                if (!Whole(v, 0, 600, n)) return Usage();
                options.remoteDelaySeconds = static_cast<double>(n);
            }
            if (arg == "--port-file") portFile = v;
            if (arg == "--bind") options.bindAddress = v;
            if (arg == "--salt") options.signatureSalt = v;
            if (arg == "--geo-country") options.geo.countryCode = v;
            // Only collected here, since the fault table belongs to the backend, which doesn't
            // exist yet. A malformed rule therefore ends in the catch below with exit code 1, not
            // in the usage text.
            if (arg == "--fault") faults.emplace_back(v);
            if (arg == "--port") {
                if (!Whole(v, 0, 65535, n)) return Usage();
                options.port = static_cast<int>(n);
            }
            if (arg == "--token-lifetime") {
                // At most ten years of 365 days, 315360000 seconds.
                if (!Whole(v, 1, 10L * 365 * 24 * 3600, n)) return Usage();
                options.tokenLifetimeSeconds = n;
            }
        } else {
            return Usage();
        }
    }

    // Checked after the loop, so --allow-remote may stand before or after --bind.
    if (!options.allowRemote && !dev_backend::IsLoopbackAddress(options.bindAddress)) {
        std::fprintf(stderr,
                     "quorim_dev_backend: refusing --bind %s: the development backend trusts the ids clients log in "
                     "with and is for a trusted machine; give --allow-remote to serve other hosts anyway\n",
                     options.bindAddress.c_str());
        return 2;
    }

    // Signals go to sigwait below, not to the serving threads (which inherit this mask).
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    // Must come before the backend is built, as threads take their mask from the thread that
    // creates them. A signal delivered to an unblocked thread would end the process by default
    // action, without running destructors. One that arrives during start-up stays pending until
    // sigwait collects it.
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    try {
        // Already listening when the constructor returns, so port() gives the real port even when
        // 0 was asked for.
        dev_backend::DevBackend backend(options);
        for (const std::string& rule : faults) {
            auto [route, fault] = dev_backend::FaultTable::Parse(rule);
            backend.Faults().Set(route.first, route.second, fault);
        }
        // Written after the faults are set, so a client that waits for the file meets them from
        // its first request.
        if (!portFile.empty()) {
            // Written under another name and then renamed, so a reader polling for the file never
            // sees it empty or half written.
            std::ofstream out(portFile + ".tmp", std::ios::trunc);
            out << backend.port() << "\n";
            // Closed before the check, because a failed write may show only when the buffer is
            // flushed.
            out.close();
            if (!out || std::rename((portFile + ".tmp").c_str(), portFile.c_str()) != 0)
                throw std::runtime_error("cannot write " + portFile);
        }
        std::printf("quorim_dev_backend: listening on %s, database %s\n", backend.Url().c_str(),
                    options.databasePath.empty() ? "in memory" : options.databasePath.c_str());
        // Output to a pipe or file is buffered, so without the flush a parent process waiting for
        // this line might not see it.
        std::fflush(stdout);
        int signal = 0;
        // Holds the main thread until SIGINT or SIGTERM; leaving the try block then destroys the
        // backend, which stops the server.
        sigwait(&stop, &signal);
        std::printf("quorim_dev_backend: stopping\n");
        std::fflush(stdout);
    } catch (const std::exception& e) {
        // The backend, if it was built, is already destroyed by the time this prints.
        std::fprintf(stderr, "quorim_dev_backend: %s\n", e.what());
        return 1;
    }
    return 0;
}
