#pragma once
// Running a helper program directly (fork and exec, never a shell), with a bounded wait.

#include <optional>
#include <string>
#include <vector>

namespace mk::lnx {

struct ProgramResult {
    int exitCode = -1;   // -1 when the program did not end by itself
    std::string output;  // what it wrote to its standard output
};

// The full path of an executable program, looked up in PATH when the name has no '/'.
std::optional<std::string> findProgram(const std::string& name);

// Runs argv[0] (looked up in PATH) with the given arguments; empty when it could not be
// started. A program still running after timeoutMs is killed.
std::optional<ProgramResult> runProgram(const std::vector<std::string>& argv, int timeoutMs = 5000);

}  // namespace mk::lnx
