/*
 * Passes each line to the installed sink, or to standard error when there is none. LogCapture
 * saves the current sink, installs its own and puts the saved one back when it ends.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <vector>

namespace tw {
namespace {
bool gQuiet = false;
Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}
void Write(LogLevel level, std::string_view line) {
  if (auto& sink = CurrentSink()) {
    sink(level, line);
    return;
  }
  // Quiet affects only the default output; an installed sink has already received the line.
  if (level == LogLevel::Info && gQuiet) return;
  // A string_view need not end in a null character, so its length is passed as the precision.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}
}  // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }
void Log::SetSink(Sink sink) { CurrentSink() = std::move(sink); }
void Log::SetQuiet(bool quiet) { gQuiet = quiet; }

LogCapture::LogCapture() : previous_(CurrentSink()) {
  // The sink holds this, so nested captures must end in reverse order of creation.
  Log::SetSink([this](LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); });
}
LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }
// Counts matching lines, so a line holding the text twice adds one.
int LogCapture::Count(std::string_view text) const {
  int n = 0;
  for (const auto& l : lines_)
    if (l.text.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace tw
