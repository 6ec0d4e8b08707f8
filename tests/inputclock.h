#pragma once
// A clock the step windows' input guards read while it lives, moved on by hand: a test
// steps past a guard at once instead of waiting for it.
//
//   TInputClock clock;
//   Form1->Show();
//   clock.now += TInputGuard::kKeyGuard;   // Form1 takes keys from here on

#include "window/inputguard.h"

#include <chrono>

struct TInputClock {
    std::chrono::milliseconds now{1'000'000};

    TInputClock()
    {
        TInputGuard::SetClock([this] { return now; });
    }
    ~TInputClock() { TInputGuard::SetClock(nullptr); }
    TInputClock(const TInputClock &) = delete;
    TInputClock &operator=(const TInputClock &) = delete;
};
