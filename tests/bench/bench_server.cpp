// The cloud-save server on loopback: requests per second of the cloud query and of 40 KB
// uploads with 8 clients at once, and their median and 99th-percentile latency. SQLite always;
// PostgreSQL too when QM_BENCH_POSTGRES names a database URI.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "server/server.h"

namespace {

using namespace qm::server;

constexpr int kClients = 8;

// A server started once per --db value and kept until the benchmarks end.
struct Running {
    // An empty path means that no directory was made for this server, as with a PostgreSQL URI,
    // and the destructor then removes nothing.
    std::filesystem::path dir;
    std::unique_ptr<Store> store;
    std::unique_ptr<Server> server;
    std::thread thread;
    int port = 0;
    std::vector<std::string> tokens;  // one account per client
    std::string error;

    // The order matters. Stop lets Run return so that the join can end, the server goes before the
    // store it was given by reference, and the directory is removed last, once the store that
    // keeps its database there is gone.
    ~Running() {
        if (server) {
            server->Stop();
            thread.join();
        }
        server.reset();
        store.reset();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
};

// Finds the token by plain text search, without parsing the JSON. The marker is 13 characters
// long, so the 64 characters after it are the token; a body without the marker gives an empty
// string.
std::string ReadToken(const std::string& body) {
    const std::size_t at = body.find("\"api_token\":\"");
    return at == std::string::npos ? std::string() : body.substr(at + 13, 64);
}

// Opens the store, starts the server on its own thread and signs up one account per client. A
// failure is left in `r.error` and ends the start early; Measure later turns it into a skipped
// benchmark.
void Start(Running& r, const std::string& db) {
    (void)InitCrypto();
    auto store = OpenStore(db);
    if (!store) {
        r.error = store.message();
        return;
    }
    r.store = std::move(*store);
    ServerOptions options;
    options.api.hashCost = HashCost::Cheapest();
    options.accessLog = false;
    r.server = std::make_unique<Server>(*r.store, options);
    // Port 0 lets the system pick a free port, and Bind returns the one it got.
    auto port = r.server->Bind("127.0.0.1", 0);
    if (!port) {
        r.error = port.message();
        return;
    }
    r.port = *port;
    // The thread keeps a reference to `r`, so the Running must not move while the server runs.
    // Serve sees to that by holding it through a unique_ptr.
    r.thread = std::thread([&r] { r.server->Run(); });
    httplib::Client client("127.0.0.1", r.port);
    // Fresh e-mails each run, so a reused PostgreSQL database does not refuse them.
    const auto stamp = std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
    for (int c = 0; c < kClients; ++c) {
        // The form body is put together by hand, so the @ has to be written as %40.
        const std::string email = "bench" + std::to_string(c) + "x" + stamp + "%40example.com";
        const auto answer = client.Post(
            "/auth/signup?v=70",
            "name=&email=" + email + "&password=secret-1&password_confirmation=secret-1",
            "application/x-www-form-urlencoded");
        if (!answer || answer->status != 200) {
            r.error = "sign-up failed";
            return;
        }
        // Tokens are stored in client order, and Measure picks one by thread index, so no two
        // clients share an account.
        r.tokens.push_back(ReadToken(answer->body));
    }
}

// All client threads of a benchmark arrive here together. The first holds the lock through the
// whole start while the others wait, then find the slot filled. A failed start fills the slot too,
// so it is not tried again and its error is reported each time.
Running& Serve(const std::string& db) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<Running>> running;
    const std::lock_guard lock(mutex);
    auto& slot = running[db];
    if (!slot) {
        slot = std::make_unique<Running>();
        // Only the prefix of an SQLite value counts: the database is put into a new directory of
        // its own. The map already holds this entry when its size is read, so the first server's
        // directory ends in 1.
        if (db.starts_with("sqlite:")) {
            slot->dir = std::filesystem::temp_directory_path() /
                        ("qm-bench-server-" + std::to_string(::getpid()) + "-" +
                         std::to_string(running.size()));
            std::filesystem::create_directories(slot->dir);
            Start(*slot, "sqlite:" + (slot->dir / "bench.db").string());
        } else {
            Start(*slot, db);
        }
    }
    return *slot;
}

// Every client's latencies of one run; the last client to finish reports the percentiles.
struct Latencies {
    std::mutex mutex;
    std::vector<double> ms;
    int finished = 0;
};

// Adds one client's times to the shared list. Clients that are not the last return at once; the
// last one sorts the whole list and sets the counters.
void Report(benchmark::State& state, Latencies& all, std::vector<double>& mine) {
    const std::lock_guard lock(all.mutex);
    all.ms.insert(all.ms.end(), mine.begin(), mine.end());
    if (++all.finished < state.threads()) return;
    std::sort(all.ms.begin(), all.ms.end());
    if (!all.ms.empty()) {
        // Takes the sample at rank q of the sorted list. With 150 samples, 0.5 gives index 75 and
        // 0.99 gives 148; the minimum keeps the index inside the list.
        const auto at = [&](double q) {
            return all.ms[std::min(all.ms.size() - 1, static_cast<std::size_t>(
                                                          q * static_cast<double>(all.ms.size())))];
        };
        // Summed over the clients, and only this one sets them.
        state.counters["p50_ms"] = at(0.5);
        state.counters["p99_ms"] = at(0.99);
    }
    // The list outlives the run, and the library may call a benchmark several times to settle its
    // iteration count, so leftovers would mix into the next run.
    all.ms.clear();
    all.finished = 0;
}

template <class Request>
void Measure(benchmark::State& state, const std::string& db, Latencies& latencies,
             Request request) {
    // Called before the loop so that starting the server and signing up are not timed.
    Running& r = Serve(db);
    if (!r.error.empty()) {
        state.SkipWithError(r.error.c_str());
        return;
    }
    // Each thread has a client of its own, so the requests do not queue for one connection object.
    httplib::Client client("127.0.0.1", r.port);
    const httplib::Headers headers = {
        {"Authorization", "Bearer " + r.tokens[static_cast<std::size_t>(state.thread_index())]},
        {"Accept", "application/json"}};
    std::vector<double> mine;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const httplib::Result answer = request(client, headers);
        mine.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        if (!answer || answer->status != 200) {
            // Leaves the loop but not the function: Report must still count this client, or the
            // last one would never be recognised.
            state.SkipWithError("a request failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    Report(state, latencies, mine);
}

void CloudQuery(benchmark::State& state, const std::string& db) {
    static Latencies latencies;
    Measure(state, db, latencies, [](httplib::Client& client, const httplib::Headers& headers) {
        return client.Get("/cloud/saved?v=70", headers);
    });
}

void Upload40KB(benchmark::State& state, const std::string& db) {
    static Latencies latencies;
    // Built once for all threads. The save is percent-encoded JSON with one long string: 19 bytes
    // of opening and 2048 blocks of 20 make 40979, the first size that reaches 40960.
    static const std::string body = [] {
        std::string save = "%7B%22city%22%3A%22";
        while (save.size() < 40 * 1024)
            save += "abcdefghij0123456789";
        return "ver=70&save=" + save + "%22%7D";
    }();
    Measure(state, db, latencies, [](httplib::Client& client, const httplib::Headers& headers) {
        return client.Put("/cloud/save?v=70", headers, body, "application/x-www-form-urlencoded");
    });
}

// The thread count must not exceed the accounts made in Start, as each thread takes its own token.
// Real time is measured because a client spends much of a request waiting, which its CPU time
// would not show.
void Register(const std::string& engine, const std::string& db) {
    benchmark::RegisterBenchmark(("Server/" + engine + "/CloudQuery").c_str(), CloudQuery, db)
        ->Threads(kClients)
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("Server/" + engine + "/Upload40KB").c_str(), Upload40KB, db)
        ->Threads(kClients)
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
}

// Runs while static objects are initialised, so the benchmarks are registered before main starts.
// An empty variable counts the same as an unset one.
const bool registered = [] {
    Register("Sqlite", "sqlite:");
    if (const char* postgres = std::getenv("QM_BENCH_POSTGRES"); postgres && *postgres)
        Register("Postgres", postgres);
    return true;
}();

}  // namespace
