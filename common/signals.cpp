/*
 * Builds one set of signals, which installing a handler and taking it back both go through, and
 * ends the process by a given signal.
 */
#include "signals.hpp"

#include <cstdlib>

namespace common {
namespace {

constexpr int kSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGPIPE,   SIGALRM, SIGTERM,
    SIGUSR1,   SIGUSR2, SIGPOLL, SIGVTALRM, SIGPROF, SIGXCPU,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

}  // namespace

sigset_t endingSignals() noexcept {
  sigset_t set;
  sigemptyset(&set);
  for (const int s : kSignals)
    sigaddset(&set, s);
  // glibc settles these bounds at run time, so they cannot stand in the constant table.
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s)
    sigaddset(&set, s);
  return set;
}

void catchEndingSignals(void (*handler)(int)) noexcept {
  const sigset_t caught = endingSignals();
  for (int s = 1; s < NSIG; ++s) {
    struct sigaction now {};
    // A signal that sigaction refuses is skipped too, and the rest are still caught.
    if (sigismember(&caught, s) != 1 || sigaction(s, nullptr, &now) != 0 ||
        now.sa_handler == SIG_IGN)
      continue;
    struct sigaction with {};
    with.sa_handler = handler;
    with.sa_mask = caught;
    sigaction(s, &with, nullptr);
  }
}

void releaseEndingSignals(void (*handler)(int)) noexcept {
  const sigset_t caught = endingSignals();
  for (int s = 1; s < NSIG; ++s) {
    struct sigaction now {};
    // Comparing handlers leaves ignored signals ignored.
    if (sigismember(&caught, s) == 1 && sigaction(s, nullptr, &now) == 0 &&
        now.sa_handler == handler)
      std::signal(s, SIG_DFL);
  }
}

void endBySignal(int signal) noexcept {
  std::signal(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  // A blocked signal would stay pending, and raise would return without ending the program.
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  std::raise(signal);
  // Skips atexit handlers; SIGINT, 2, gives 130.
  std::_Exit(128 + signal);
}

}  // namespace common
