// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

/// Ends the process when the user-interface thread makes no progress for too long, after
/// printing what it was doing: a hung window must fail the run, not stall it until CTest's
/// timeout, and the report must say which event hung.
class HangGuard
{
  public:
    HangGuard(std::chrono::seconds limit, std::string replayHint);
    ~HangGuard();

    HangGuard(const HangGuard &) = delete;
    HangGuard &operator=(const HangGuard &) = delete;

    /// Called by the user-interface thread before each step; `step` says what comes next.
    void progress(std::string step);

  private:
    void watch();

    const std::chrono::seconds m_limit;
    const std::string m_replayHint;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::string m_step;
    std::chrono::steady_clock::time_point m_lastProgress;
    bool m_stopping = false;
    std::thread m_thread;
};
