// Runs a piece of a test in a child process, for code that could hang for good.
#pragma once

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// Runs `check` in a child process that an alarm ends after five seconds, so
// code that hangs fails the test instead of stopping it. Says how the child
// ended: "held" when it finished by itself and `check` gave true, else
// "did not hold", "hung" or "crashed". Nothing waits when all goes well.
inline std::string check_in_a_child(bool (*check)())
{
    fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGALRM, SIG_DFL); // the test program may have it ignored
        alarm(5);
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return "not started";
    if (WIFSIGNALED(status))
        return WTERMSIG(status) == SIGALRM ? "hung" : "crashed";
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "held" : "did not hold";
}

// What the handheld provides, as a child that plays the real program wants it:
// the stick at rest, no stylus, an end that runs no exit handler (nothing of
// the test program's own), and no menu to hand back to.
inline void child_stick_at_rest(int16_t *x, int16_t *y)
{
    *x = *y = 0;
}

inline uint8_t child_no_stylus(int *x, int *y)
{
    *x = *y = 0;
    return 0;
}

inline void child_leave(int status)
{
    _exit(status);
}

inline void child_no_launcher() {}
