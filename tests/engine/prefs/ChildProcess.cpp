/*
 * Forks, runs the body in the child and turns its wait status into one number, or -1 if the fork
 * fails.
 */
#include "ChildProcess.h"

#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

int runInChild(const std::function<int()>& body) {
    // Output still buffered here would be copied by the fork and printed twice.
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        int code = body();
        std::fflush(nullptr);
        ::_exit(code);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}
