// quillmere-server: the cloud-save backend the game's account panel talks to.
#include <CLI/CLI.hpp>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <thread>

#include "core/util/log.h"
#include "server/server.h"

namespace {

struct Listen {
    std::string host;
    int port = 0;
};

// "HOST:PORT", the host possibly "[v6]".
std::optional<Listen> ParseListen(const std::string& text) {
    // The last colon separates the port, since an IPv6 host has colons of its own: "[::1]:8090"
    // splits into "[::1]" and "8090", and the host then loses its brackets.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return std::nullopt;
    Listen out;
    out.host = text.substr(0, colon);
    if (out.host.size() > 2 && out.host.front() == '[' && out.host.back() == ']')
        out.host = out.host.substr(1, out.host.size() - 2);
    const std::string port = text.substr(colon + 1);
    // At most five digits, so stoi cannot overflow; 99999 gets through here and is refused by the
    // range check below.
    if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    out.port = std::stoi(port);
    if (out.port > 65535) return std::nullopt;
    return out;
}

// Waits for SIGINT or SIGTERM (blocked in every thread) and stops the server.
void WatchSignals(const sigset_t& signals, qm::server::Server& server,
                  const std::atomic<bool>& done) {
    // The wait ends every 200 ms to look at done. Without that, a server that stopped by itself
    // would leave this thread waiting for a signal, and Serve stuck in join.
    const timespec tick{0, 200'000'000};
    while (!done) {
        // Gives the signal's number, or -1 when the tick runs out. Since the signal is taken in an
        // ordinary thread and not in a handler, logging and Stop may use locks and memory freely.
        if (sigtimedwait(&signals, nullptr, &tick) > 0) {
            qm::log::Info("stopping: finishing the requests under way");
            server.Stop();
            return;
        }
    }
}

// The values set here are the defaults the help text shows, through capture_default_str.
struct Settings {
    std::string listen = "127.0.0.1:8090";
    std::string db = "sqlite:quillmere-server.db";
    qm::server::ServerOptions server;
};

// The options write straight into s during parsing, so s must outlive the parse.
void AddOptions(CLI::App& app, Settings& s) {
    auto& api = s.server.api;
    app.add_option("--listen", s.listen, "HOST:PORT to listen on (port 0: any free one)")
        ->capture_default_str();
    app.add_option("--db", s.db, "sqlite:PATH or a postgresql:// URI")->capture_default_str();
    app.add_option("--min-version", api.minVersion, "clients whose v is below are answered 426")
        ->capture_default_str();
    app.add_option("--max-body", api.maxBody, "largest request body in bytes")
        ->capture_default_str()
        ->check(CLI::Range(std::size_t{1}, std::size_t{1} << 30));
    app.add_option("--token-days", api.tokenDays, "days a login stays valid")
        ->capture_default_str()
        ->check(CLI::Range(1, 3650));
    app.add_option("--email-attempts", api.emailAttempts,
                   "login attempts per e-mail in each window")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--address-attempts", api.addressAttempts,
                   "login attempts per client address in each window")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--attempt-window", api.attemptWindowSeconds,
                   "seconds of the login attempts' fixed window")
        ->capture_default_str()
        ->check(CLI::PositiveNumber);
    app.add_option("--threads", s.server.threads, "request threads")
        ->capture_default_str()
        ->check(CLI::Range(1, 1024));
}

// Opens the store, binds, serves until a signal; the process's exit code.
int Serve(const Settings& s, const Listen& where) {
    // Must precede the Server, whose Api hashes a password while it is being built.
    if (qm::Status crypto = qm::server::InitCrypto(); !crypto) {
        std::cerr << "quillmere-server: " << crypto.message() << "\n";
        return 1;
    }
    // Blocked before any thread starts, so only the watcher receives them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a connection the client has closed then returns an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    auto store = qm::server::OpenStore(s.db);
    if (!store) {
        std::cerr << "quillmere-server: " << store.message() << "\n";
        return 1;
    }
    // The Api inside keeps a reference to the store, so the store is declared first and destroyed
    // last.
    qm::server::Server server(**store, s.server);
    const auto port = server.Bind(where.host, where.port);
    if (!port) {
        std::cerr << "quillmere-server: " << port.message() << "\n";
        return 1;
    }
    // Puts back the brackets ParseListen removed, as a URL needs them around an IPv6 address.
    const std::string shownHost =
        where.host.find(':') != std::string::npos ? "[" + where.host + "]" : where.host;
    // Prints the port actually bound, which matters when port 0 was asked for. endl flushes, so a
    // program reading this through a pipe sees it at once.
    std::cout << "listening on http://" << shownHost << ":" << *port << "/" << std::endl;

    std::atomic<bool> done = false;
    // The thread borrows signals, server and done by reference; the join below ends it before they
    // go out of scope.
    std::thread watcher([&] { WatchSignals(signals, server, done); });
    // Blocks until Stop is called or listening fails. A signal that comes before listening has
    // begun is not lost, as Server remembers the request to stop.
    const bool served = server.Run();
    // Must be set before the join, or a watcher that saw no signal would never return.
    done = true;
    watcher.join();
    if (!served) {
        std::cerr << "quillmere-server: the listening socket failed\n";
        return 1;
    }
    return 0;
}

}  // namespace

// Exits with 2 for a bad command line, 1 for a failure while starting or serving, and 0 for a
// normal stop.
int main(int argc, char** argv) {
    try {
        CLI::App app{"quillmere-server: accounts and cloud saves for Quillmere"};
        Settings settings;
        AddOptions(app, settings);
        try {
            app.parse(argc, argv);
        } catch (const CLI::ParseError& e) {
            // CLI11 also reports --help as a ParseError; app.exit prints the text and returns 0
            // for it. Its various other codes all become 2.
            return app.exit(e) == 0 ? 0 : 2;
        }
        const auto where = ParseListen(settings.listen);
        if (!where) {
            std::cerr << "quillmere-server: --listen wants HOST:PORT, as in 127.0.0.1:8090\n";
            return 2;
        }
        return Serve(settings, *where);
    } catch (const std::exception& e) {
        std::cerr << "quillmere-server: " << e.what() << "\n";
        return 1;
    }
}
