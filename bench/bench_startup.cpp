// Start-up of the trickbox executable, measured from outside: the time from spawning the
// process to the "first frame stepped" line it prints with --debug (content mounted, the boot
// scene loaded and entered, one frame stepped), to the "services started" line (every service of
// the game started and the save loaded; the splash's own designed wait is not part of it, since
// the services start beside the splash), and the memory the whole run to the game scene leaves
// resident ("resident memory" line at its end) and peaks at (the kernel's count). Each run has a
// fresh data folder of its own.
// The baseline (BM_HelloProgramStart) is a dynamically linked hello program started the same
// way, timed to the one line it prints. Both executables are built beside this benchmark.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string BesideThisBenchmark(const char* name) {
    std::error_code ec;
    const auto self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : (self.parent_path() / name).string();
}

struct Run {
    bool ok = false;
    std::string error;
    double firstFrameSeconds = 0;
    double servicesSeconds = 0;
    long residentKiB = -1;  // as the run reports at its end
    long peakKiB = -1;      // the kernel's peak resident set of the child
};

// Spawns `exe` with `args` (and, for the game, a fresh data folder), reads its output through a
// pipe to its end and waits for it. `firstFrameLine` starts the line that marks the first frame.
Run SpawnOnce(const std::string& exe, std::vector<std::string> args, bool dataFolder,
              const std::string& firstFrameLine) {
    Run run;
    std::string dataDir;
    if (dataFolder) {
        dataDir = (fs::temp_directory_path() / "trickbox-bench-XXXXXX").string();
        if (::mkdtemp(dataDir.data()) == nullptr) {
            run.error = "mkdtemp failed";
            return run;
        }
        args.push_back("--data-dir");
        args.push_back(dataDir);
    }
    struct Cleanup {
        std::string dir;
        ~Cleanup() {
            std::error_code ec;
            if (!dir.empty())
                fs::remove_all(dir, ec);
        }
    } cleanup{dataDir};
    int fds[2];
    if (::pipe(fds) != 0) {
        run.error = "pipe failed";
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::string arg0 = exe;
    std::vector<char*> argv{arg0.data()};
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        run.error = "cannot start " + exe;
        return run;
    }

    std::FILE* out = ::fdopen(fds[0], "r");
    char line[1024];
    bool sawFirstFrame = false;
    while (out != nullptr && std::fgets(line, sizeof line, out) != nullptr) {
        const std::string text(line);
        if (!sawFirstFrame && text.rfind(firstFrameLine, 0) == 0) {
            sawFirstFrame = true;
            run.firstFrameSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        }
        if (run.servicesSeconds == 0 && text.rfind("trickbox: services started", 0) == 0)
            run.servicesSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        long resident = 0;
        long peak = 0;
        if (std::sscanf(line, "trickbox: resident memory %ld KiB (peak %ld KiB)", &resident,
                        &peak) == 2)
            run.residentKiB = resident;
    }
    if (out != nullptr)
        std::fclose(out);
    else
        ::close(fds[0]);

    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid) {
        run.error = "wait failed";
        return run;
    }
    run.peakKiB = usage.ru_maxrss;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        run.error = exe + " did not exit 0";
        return run;
    }
    if (!sawFirstFrame) {
        run.error = exe + " printed no first-frame line";
        return run;
    }
    run.ok = true;
    return run;
}

struct Program {
    const char* name;
    std::vector<std::string> args;
    bool dataFolder;
    std::string firstFrameLine;
};

const Program& Game() {
    static const Program p{"trickbox", {"--debug", "--headless"}, true,
                           "trickbox: first frame stepped"};
    return p;
}
const Program& Hello() {
    static const Program p{"bench_hello_program", {}, false, "hello: first frame stepped"};
    return p;
}

// `which` picks the moment measured from the run.
void StartTo(benchmark::State& state, const Program& program, double Run::*which) {
    const std::string exe = BesideThisBenchmark(program.name);
    if (exe.empty() || ::access(exe.c_str(), X_OK) != 0) {
        state.SkipWithError("the executable is not built beside this benchmark");
        return;
    }
    long resident = 0;
    long peak = 0;
    for (auto _ : state) {
        const Run run = SpawnOnce(exe, program.args, program.dataFolder, program.firstFrameLine);
        if (!run.ok) {
            state.SkipWithError(run.error.c_str());
            return;
        }
        if (run.*which <= 0) {
            state.SkipWithError("the program did not print the line measured");
            return;
        }
        state.SetIterationTime(run.*which);
        resident = std::max(resident, run.residentKiB);
        peak = std::max(peak, run.peakKiB);
    }
    if (resident > 0)
        state.counters["resident_after_run_MiB"] = static_cast<double>(resident) / 1024.0;
    state.counters["peak_resident_MiB"] = static_cast<double>(peak) / 1024.0;
}

// Goal: at most 3x BM_HelloProgramStart.
void BM_StartToFirstFrame(benchmark::State& state) {
    StartTo(state, Game(), &Run::firstFrameSeconds);
}
// Goal: at most 30 ms.
void BM_StartToServicesStarted(benchmark::State& state) {
    StartTo(state, Game(), &Run::servicesSeconds);
}
// The baseline.
void BM_HelloProgramStart(benchmark::State& state) {
    StartTo(state, Hello(), &Run::firstFrameSeconds);
}
BENCHMARK(BM_HelloProgramStart)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToServicesStarted)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
