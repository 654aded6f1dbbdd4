#pragma once
// Runs the game as a separate process, as a tester would: the built executable when its main
// runs the headless game (FP_GAME_BINARY), otherwise a forked copy of this test process that
// calls the same headless entry point. Output goes to files; a run that takes too long is killed
// and reported as a hang.
#include <fcntl.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "automation/GameSession.h"

namespace autotest {

inline std::string ReadText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) out.push_back(l);
    return out;
}

// Run in the child before the game starts: takes away root's right to ignore file permissions,
// so a read-only directory is read-only for a test run as root (as CI is) too. Returns false when
// the rights cannot be dropped.
inline bool DropFileOverrides() {
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        if (prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0 && errno != EINVAL) return false;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        data[cap / 32].effective &= ~(1u << (cap % 32));
        data[cap / 32].permitted &= ~(1u << (cap % 32));
        data[cap / 32].inheritable &= ~(1u << (cap % 32));
    }
    return syscall(SYS_capset, &header, data) == 0;
}

class GameProcess {
public:
    // Whether the executable runs the headless game yet (its --help documents --autoplay).
    static bool BinaryRunsHeadless() {
        static const bool yes = [] {
#ifdef FP_GAME_BINARY
            const std::string out = ::testing::TempDir() + "fp-help.txt";
            const std::string cmd = std::string("'") + FP_GAME_BINARY + "' --help > '" + out + "' 2>&1";
            if (std::system(cmd.c_str()) != 0) return false;
            return ReadText(out).find("--autoplay") != std::string::npos;
#else
            return false;
#endif
        }();
        return yes;
    }

    // Starts the game with these arguments; its standard output and error go to outFile.
    // `inChild` runs in the new process before the game; when it returns false the process ends
    // with status 126.
    GameProcess(const std::vector<std::string>& args, const std::string& outFile,
                const std::function<bool()>& inChild = {}) {
        std::fflush(stdout);
        std::fflush(stderr);
        const bool binary = BinaryRunsHeadless();
        pid_ = fork();
        if (pid_ != 0) return;
        const int fd = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        if (inChild && !inChild()) _exit(126);
        std::vector<std::string> all{"facepuzzle"};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
#ifdef FP_GAME_BINARY
        if (binary) {
            execv(FP_GAME_BINARY, argv.data());
            _exit(127);
        }
#endif
        (void)binary;
        const int rc = automation::HeadlessMain(static_cast<int>(all.size()), argv.data());
        std::fflush(stdout);
        std::fflush(stderr);
        _exit(rc);
    }
    ~GameProcess() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    // Waits for the end; -1 when it had to be killed after `seconds` (a hang).
    int Wait(double seconds = 60) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            int status = 0;
            const pid_t r = waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                reaped_ = true;
                if (WIFEXITED(status)) return WEXITSTATUS(status);
                return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
            }
            if (std::chrono::steady_clock::now() > end) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
                reaped_ = true;
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // SIGKILL now; true when it was still running.
    bool Kill() {
        const bool running = waitpid(pid_, nullptr, WNOHANG) == 0;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        reaped_ = true;
        return running;
    }

    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
};

// Runs the game to its end; returns the exit status, and its output in `output`.
inline int RunGame(const std::vector<std::string>& args, const std::string& outFile, std::string& output,
                   double timeout = 60, const std::function<bool()>& inChild = {}) {
    GameProcess p(args, outFile, inChild);
    const int rc = p.Wait(timeout);
    output = ReadText(outFile);
    return rc;
}

}  // namespace autotest
