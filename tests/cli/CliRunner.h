// Runs a built torvelin-cli as a child in a folder of its own and collects what it printed.
#pragma once

#include "../TestSupport.h"

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace tv::test {

struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
};

// s quoted for the shell.
inline std::string Quote(const std::string& s)
{
    std::string q = "'";
    for (const char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The folder is also the child's HOME and configuration folder, so the real
// user's settings are never touched; the locale is the one given.
inline CliResult RunCli(const std::string& program, const std::string& folder, const std::vector<std::string>& args,
                        const std::string& locale = "C")
{
    std::string cmd = "cd " + Quote(folder) + " && env HOME=" + Quote(folder) + " XDG_CONFIG_HOME=" +
                      Quote(folder + "/config") + " LANG=" + locale + " LC_ALL=" + locale + " " + Quote(program);
    for (const std::string& a : args)
        cmd += " " + Quote(a);
    cmd += " >" + Quote(folder + "/stdout.txt") + " 2>" + Quote(folder + "/stderr.txt");
    const int raw = std::system(cmd.c_str());
    CliResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadFile(folder + "/stdout.txt");
    r.err = ReadFile(folder + "/stderr.txt");
    return r;
}

} // namespace tv::test
