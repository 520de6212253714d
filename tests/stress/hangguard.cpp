// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "tests/stress/hangguard.h"

#include <cstdio>
#include <cstdlib>

// Runs a watchdog thread that wakes about once a second and ends the process with code 3 when the
// last reported step is older than the limit; one mutex guards the step, its time and the stop
// flag.
HangGuard::HangGuard(std::chrono::seconds limit, std::string replayHint)
    : m_limit(limit), m_replayHint(std::move(replayHint)),
      m_lastProgress(std::chrono::steady_clock::now()), m_thread(&HangGuard::watch, this)
{}

HangGuard::~HangGuard()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void HangGuard::progress(std::string step)
{
    std::lock_guard lock(m_mutex);
    m_step = std::move(step);
    m_lastProgress = std::chrono::steady_clock::now();
}

void HangGuard::watch()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        m_wake.wait_for(lock, std::chrono::seconds(1));
        if (m_stopping)
            break;
        if (std::chrono::steady_clock::now() - m_lastProgress > m_limit) {
            std::fprintf(stderr, "FAIL: no progress for %lld s; the window hangs in: %s\n%s\n",
                         static_cast<long long>(m_limit.count()), m_step.c_str(),
                         m_replayHint.c_str());
            std::fflush(stderr);
            // Skips destructors and exit handlers, which could wait for the stuck thread; hence
            // the explicit flush before it.
            std::_Exit(3);
        }
    }
}
