// Plain log lines at information or error level; tests capture them through a sink.
#pragma once
#include <functional>
#include <vector>
#include <string>
#include <string_view>

namespace tw {

enum class LogLevel { Info, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view line);
  static void Error(std::string_view line);

  // Replaces where lines go; an empty sink restores the default (standard error).
  static void SetSink(Sink sink);
  // The default sink drops information lines when quiet (the sim's JSON runs).
  static void SetQuiet(bool quiet);
};

// Collects every line while alive; restores the previous sink after.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    LogLevel level;
    std::string text;
  };
  const std::vector<Line>& Lines() const { return lines_; }
  bool Contains(std::string_view text) const;
  int Count(std::string_view text) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  Log::Sink previous_;
};

}  // namespace tw
