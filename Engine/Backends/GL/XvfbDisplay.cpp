/*
 * Runs Xvfb as a child process owned by an object. Start forks it and waits on a pipe for the
 * display number, MakeCurrent points DISPLAY at it, and the destructor restores DISPLAY and then
 * ends the child. Shared keeps one such object for the process.
 */
#include "Engine/Backends/GL/XvfbDisplay.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Engine {

// The child's death signal comes when the thread that called Start ends, so call it from one that
// lives as long as the display is needed.
std::unique_ptr<XvfbDisplay> XvfbDisplay::Start(std::string& error, int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) {
        error = std::string("pipe failed: ") + std::strerror(errno);
        return nullptr;
    }
    const std::string fdText = std::to_string(fds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const pid_t pid = fork();
    if (pid < 0) {
        error = std::string("fork failed: ") + std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return nullptr;
    }
    if (pid == 0) {
        // The server goes when we go, even if we die without cleaning up.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        const int devNull = open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            dup2(devNull, STDIN_FILENO);
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
        }
        // The pipe's write end survives exec because pipe sets no close-on-exec flag; the server
        // gets its number as text.
        std::vector<const char*> args = {"Xvfb", "-displayfd", fdText.c_str(), "-screen", "0", screen.c_str(),
                                         "-nolisten", "tcp", "-noreset", nullptr};
        execvp("Xvfb", const_cast<char* const*>(args.data()));
        _exit(127);
    }
    // While the parent held a write end, read could never report that the server had closed its
    // own.
    close(fds[1]);

    std::unique_ptr<XvfbDisplay> display(new XvfbDisplay());
    display->pid_ = pid;
    // Xvfb writes the display number and a newline once it accepts clients.
    std::string number;
    // Up to 100 waits of 100 ms, 10 seconds in all. The number may come in pieces, so reading goes
    // on until the newline.
    for (int waited = 0; waited < 100; ++waited) {
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, 100);
        if (ready > 0) {
            char buffer[32];
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break; // closed: the server exited
            number.append(buffer, static_cast<std::size_t>(n));
            if (number.find('\n') != std::string::npos) break;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            // Already reaped: the destructor must not signal a pid the system may have given away
            // again.
            display->pid_ = -1;
            close(fds[0]);
            error = WIFEXITED(status) && WEXITSTATUS(status) == 127 ? "Xvfb is not installed"
                                                                      : "Xvfb exited while starting";
            return nullptr;
        }
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
        error = "Xvfb did not report a display within 10 seconds";
        return nullptr; // the destructor stops it
    }
    display->name_ = ":" + number;
    return display;
}

XvfbDisplay* XvfbDisplay::Shared(std::string& error) {
    static std::string startError;
    static const std::unique_ptr<XvfbDisplay> shared = [] {
        auto display = Start(startError, 1920, 1080);
        if (display) display->MakeCurrent();
        return display;
    }();
    if (!shared) error = startError;
    return shared.get();
}

XvfbDisplay::~XvfbDisplay() {
    if (changedEnvironment_) {
        if (previousDisplay_) {
            setenv("DISPLAY", previousDisplay_->c_str(), 1);
        } else {
            unsetenv("DISPLAY");
        }
    }
    // kill with -1 would signal every process it may reach. The child gets 50 x 20 ms, one second,
    // to end on SIGTERM; the blocking wait after SIGKILL leaves no zombie.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        for (int i = 0; i < 50; ++i) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) return;
            usleep(20000);
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
    }
}

void XvfbDisplay::MakeCurrent() {
    // Only the first call saves the old value; a second would save this server's own name.
    if (!changedEnvironment_) {
        const char* old = std::getenv("DISPLAY");
        if (old) previousDisplay_ = old;
        changedEnvironment_ = true;
    }
    setenv("DISPLAY", name_.c_str(), 1);
}

} // namespace Engine
