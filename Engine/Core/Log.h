#pragma once
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error, Exception };

std::string_view ToString(LogLevel level);

class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

// Process-wide log. Sinks are added and removed by their owners; with no sink
// attached, messages go to stderr.
class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    // Logs an exception with where it happened, e.g. "Update of 'Zombie (3)'".
    static void Exception(const std::exception& error, std::string_view context = {});
    static void ExceptionMessage(std::string_view message, std::string_view context = {});
    static void Write(LogLevel level, std::string_view message);

    static void AddSink(std::shared_ptr<ILogSink> sink);
    static void RemoveSink(const std::shared_ptr<ILogSink>& sink);
    // Mirror to stderr even when sinks are attached (on by default for the app).
    static void SetEchoToStderr(bool echo);
};

// Keeps every message; tests attach one with CaptureLogScope.
class CaptureLogSink final : public ILogSink {
public:
    struct Entry {
        LogLevel Level;
        std::string Message;
    };

    void Write(LogLevel level, std::string_view message) override;
    std::vector<Entry> Entries() const;
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    std::size_t Count(LogLevel level) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

// Attaches a capture sink for the scope's lifetime and keeps stderr quiet.
class CaptureLogScope {
public:
    CaptureLogScope();
    ~CaptureLogScope();
    CaptureLogScope(const CaptureLogScope&) = delete;
    CaptureLogScope& operator=(const CaptureLogScope&) = delete;

    CaptureLogSink& Sink() { return *sink_; }
    bool Contains(std::string_view fragment) const { return sink_->Contains(fragment); }
    bool Contains(LogLevel level, std::string_view fragment) const { return sink_->Contains(level, fragment); }

private:
    std::shared_ptr<CaptureLogSink> sink_;
};

} // namespace Engine
