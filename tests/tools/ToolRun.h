#pragma once
// Runs the real zorvil-tool as a user would: in a chosen folder, with the
// test's own settings store, its output captured.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace zorvil::testing {

struct ToolResult {
  int code;
  std::string out;
  std::string err;
};

inline std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs ZORVIL_TOOL with `words` in `cwd`. `work` holds the captured output and
// a private runtime folder (so Qt's notes about a missing one stay out of
// stderr); `settings`, when given, becomes ZORVIL_SETTINGS.
inline ToolResult RunTool(const std::vector<std::string>& words, const std::filesystem::path& work,
                          const std::filesystem::path& cwd, const std::filesystem::path& settings = {}) {
  const std::filesystem::path runtime = work / "runtime";
  std::filesystem::create_directories(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  std::string command = "cd " + ShellQuoted(cwd.string()) + " && XDG_RUNTIME_DIR=" + ShellQuoted(runtime.string());
  if (!settings.empty()) command += " ZORVIL_SETTINGS=" + ShellQuoted(settings.string());
  command += " " + ShellQuoted(ZORVIL_TOOL);
  for (const std::string& w : words) command += " " + ShellQuoted(w);
  command += " >" + ShellQuoted((work / "out.bin").string()) + " 2>" + ShellQuoted((work / "err.txt").string()) +
             " </dev/null";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(work / "out.bin"), ReadText(work / "err.txt")};
}

}  // namespace zorvil::testing
