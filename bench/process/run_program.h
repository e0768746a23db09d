// Runs a program to its end for the benchmarks that time whole runs.
#pragma once

#include <string>
#include <vector>

// Runs args (args[0] the program's path) with its output dropped and
// extra_env ("NAME=value" entries) added to the environment; true when it
// ended with status 0.
bool RunProgram(const std::vector<std::string>& args,
                const std::vector<std::string>& extra_env = {});

// A file in the temporary folder holding text, named for this process.
std::string WriteTempFile(const std::string& name, const std::string& text);
