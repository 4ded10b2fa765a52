// The signals that end a program, as tris-explain and tris-check catch
// them so as to leave nothing behind: every signal whose default action
// ends the program and that a program can catch (SIGHUP, SIGINT, SIGQUIT,
// SIGPIPE, SIGALRM, SIGTERM, SIGUSR1, SIGUSR2, SIGPOLL, SIGVTALRM, SIGPROF,
// SIGXCPU, SIGPWR, SIGSTKFLT and the real-time signals; valgrind keeps the
// last of these for itself and lets no program catch it), but SIGXFSZ,
// which both programs ignore so that a write past a file-size limit fails
// with EFBIG and is reported by its cause. The faults (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS) are left as they are: after one,
// what a handler would clean up may itself be corrupt, and the sanitizers
// report them from handlers of their own.
#pragma once

#include <csignal>

namespace common {

// The signals above.
sigset_t endingSignals() noexcept;

// Has each signal above call handler, all of them blocked while it runs, but
// those the program was started with ignored: they stay ignored.
void catchEndingSignals(void (*handler)(int)) noexcept;

// Gives each signal above that handler catches its default action back.
void releaseEndingSignals(void (*handler)(int)) noexcept;

// Ends the program by signal, as the signal's default action does, from
// outside a handler: the signal unblocked and raised, and should it not end
// the program, an exit with status 128 and the signal.
[[noreturn]] void endBySignal(int signal) noexcept;

}  // namespace common
