#pragma once
// Runs the twinlane binary (or any program) as a child process, feeding it standard input and
// collecting standard output, standard error and the exit code. For end-to-end tests of the
// command line and the script driver.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace testsupport {

struct ProcessResult {
    int exitCode = -1;  // -1 when killed by a signal
    int signal = 0;
    std::string out;
    std::string err;
};

// In a forked child: runs `program` with `args`, the environment entries added; never returns.
[[noreturn]] inline void ExecChild(const std::string& program, const std::vector<std::string>& args,
                                   const std::vector<std::string>& env) {
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

// Runs `program` with `args`, writes `input` to its standard input and closes it. Extra
// environment entries ("NAME=value") are added to the current environment.
inline ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                                const std::string& input = {}, const std::vector<std::string>& env = {}) {
    int inPipe[2], outPipe[2], errPipe[2];
    if (pipe(inPipe) != 0 || pipe(outPipe) != 0 || pipe(errPipe) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(inPipe[0], 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
        ExecChild(program, args, env);
    }
    close(inPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);
    // Writing all input first could deadlock against a child that fills its output pipe, so
    // input and both outputs are served together.
    signal(SIGPIPE, SIG_IGN);
    ProcessResult r;
    size_t written = 0;
    int inFd = inPipe[1];
    if (input.empty()) {
        close(inFd);
        inFd = -1;
    }
    bool outOpen = true, errOpen = true;
    char buffer[4096];
    while (outOpen || errOpen) {
        pollfd fds[3];
        int n = 0;
        if (outOpen) fds[n++] = {outPipe[0], POLLIN, 0};
        if (errOpen) fds[n++] = {errPipe[0], POLLIN, 0};
        if (inFd >= 0) fds[n++] = {inFd, POLLOUT, 0};
        if (poll(fds, n, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < n; ++i) {
            if (fds[i].revents == 0) continue;
            if (fds[i].fd == inFd) {
                ssize_t w = write(inFd, input.data() + written, input.size() - written);
                if (w > 0) written += size_t(w);
                if (w < 0 || written == input.size()) {
                    close(inFd);
                    inFd = -1;
                }
                continue;
            }
            ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            bool isOut = fds[i].fd == outPipe[0];
            if (got <= 0) {
                (isOut ? outOpen : errOpen) = false;
            } else {
                (isOut ? r.out : r.err).append(buffer, size_t(got));
            }
        }
    }
    if (inFd >= 0) close(inFd);
    close(outPipe[0]);
    close(errPipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
    return r;
}

// Splits output into lines without their line ends.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace testsupport

namespace testsupport {

// A child process spoken to line by line over its standard input and output (the driver with
// --script -). Standard error goes to the test's own. Killed at destruction if still running.
class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() {
        if (in_ >= 0) close(in_);
        if (out_ >= 0) close(out_);
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    bool Start(const std::string& program, const std::vector<std::string>& args,
               const std::vector<std::string>& env = {}) {
        int inPipe[2], outPipe[2];
        if (pipe(inPipe) != 0 || pipe(outPipe) != 0) return false;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(inPipe[0], 0);
            dup2(outPipe[1], 1);
            for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1]}) close(fd);
            ExecChild(program, args, env);
        }
        close(inPipe[0]);
        close(outPipe[1]);
        in_ = inPipe[1];
        out_ = outPipe[0];
        signal(SIGPIPE, SIG_IGN);
        return pid_ > 0;
    }

    // Sends one line and waits up to `timeoutMs` for one reply line; "<timeout>" or "<closed>" if none.
    std::string Ask(const std::string& line, int timeoutMs = 20000) {
        std::string l = line + "\n";
        if (write(in_, l.data(), l.size()) != ssize_t(l.size())) return "<closed>";
        return ReadLine(timeoutMs);
    }

    // Sends one line without waiting for a reply.
    bool Send(const std::string& line) {
        std::string l = line + "\n";
        return write(in_, l.data(), l.size()) == ssize_t(l.size());
    }

    std::string ReadLine(int timeoutMs) {
        while (true) {
            size_t nl = buffer_.find('\n');
            if (nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return line;
            }
            pollfd p{out_, POLLIN, 0};
            int r = poll(&p, 1, timeoutMs);
            if (r == 0) return "<timeout>";
            if (r < 0) {
                if (errno == EINTR) continue;
                return "<closed>";
            }
            char chunk[1024];
            ssize_t got = read(out_, chunk, sizeof chunk);
            if (got <= 0) return "<closed>";
            buffer_.append(chunk, size_t(got));
        }
    }

    // Closes its input and waits for it to end; the exit code, or -1.
    int Finish() {
        if (in_ >= 0) {
            close(in_);
            in_ = -1;
        }
        int status = 0;
        if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Waits for it to end with its input still open; the exit code, or -1 (killed by a signal).
    int Wait() {
        int status = 0;
        if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return -1;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string buffer_;
};

}  // namespace testsupport
