/*
 * Sends log messages to the attached sinks and, when echo applies, to the console. The logging
 * calls all end in Log::Write, which copies the shared state under one mutex and delivers after
 * letting it go. A CaptureLogScope attaches its own sink and raises a quiet count that mutes the
 * echo until the scope ends. The capture sink guards its entries with a mutex of its own, so they
 * can be read while other threads log.
 */
#include "Engine/Core/Log.h"

#include <algorithm>
#include <atomic>
#include <iostream>

namespace Engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<ILogSink>> sinks;
    bool echo = true;
    // A count, not a flag, so scopes can nest: with two open, ending the inner one leaves 1 and
    // the echo stays off.
    int quietScopes = 0;
};

LogState& State() {
    // Built on first use, so logging from another file's static initialiser finds it ready.
    static LogState state;
    return state;
}

} // namespace

std::string_view ToString(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "Info";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
    case LogLevel::Exception: return "Exception";
    }
    return "Unknown";
}

void Log::Write(LogLevel level, std::string_view message) {
    std::vector<std::shared_ptr<ILogSink>> sinks;
    bool echo = false;
    {
        std::lock_guard lock(State().mutex);
        // The copied pointers keep a sink alive if it is removed during delivery. Delivering
        // without the lock also lets a sink log or detach itself, which would deadlock on this
        // non-recursive mutex.
        sinks = State().sinks;
        // With no sink attached the message is echoed whatever the settings, as it would otherwise
        // be lost.
        echo = (State().echo && State().quietScopes == 0) || sinks.empty();
    }
    for (const auto& sink : sinks) {
        sink->Write(level, message);
    }
    if (echo) {
        auto& out = level == LogLevel::Info ? std::cout : std::cerr;
        if (level != LogLevel::Info) {
            out << '[' << ToString(level) << "] ";
        }
        out << message << '\n';
        out.flush();
    }
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Exception(const std::exception& error, std::string_view context) {
    ExceptionMessage(error.what(), context);
}

void Log::ExceptionMessage(std::string_view message, std::string_view context) {
    if (context.empty()) {
        Write(LogLevel::Exception, message);
        return;
    }
    std::string text;
    // The extra 2 is for the ": " separator.
    text.reserve(context.size() + message.size() + 2);
    text.append(context).append(": ").append(message);
    Write(LogLevel::Exception, text);
}

void Log::AddSink(std::shared_ptr<ILogSink> sink) {
    if (!sink) return;
    std::lock_guard lock(State().mutex);
    State().sinks.push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<ILogSink>& sink) {
    std::lock_guard lock(State().mutex);
    auto& sinks = State().sinks;
    // Removes every match, so a sink added twice is gone after one call.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::SetEchoToStderr(bool echo) {
    std::lock_guard lock(State().mutex);
    State().echo = echo;
}

void CaptureLogSink::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(mutex_);
    entries_.push_back({level, std::string(message)});
}

std::vector<CaptureLogSink::Entry> CaptureLogSink::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

bool CaptureLogSink::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.Message.find(fragment) != std::string::npos; });
}

bool CaptureLogSink::Contains(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.Level == level && e.Message.find(fragment) != std::string::npos;
    });
}

std::size_t CaptureLogSink::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.Level == level; }));
}

void CaptureLogSink::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

CaptureLogScope::CaptureLogScope() : sink_(std::make_shared<CaptureLogSink>()) {
    // AddSink locks the same mutex, so it has to finish before the lock below is taken.
    Log::AddSink(sink_);
    std::lock_guard lock(State().mutex);
    ++State().quietScopes;
}

CaptureLogScope::~CaptureLogScope() {
    Log::RemoveSink(sink_);
    std::lock_guard lock(State().mutex);
    --State().quietScopes;
}

} // namespace Engine
