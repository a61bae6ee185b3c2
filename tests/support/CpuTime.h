#pragma once
// The CPU time the calling thread has used, in seconds. A guard against a quadratic reader measures
// this, not the wall clock: a machine whose every core is busy stretches the one, hardly the other.
#include <time.h>

inline double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
