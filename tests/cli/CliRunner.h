// Runs a built torvelin-cli as a child in a folder of its own and collects what it printed.
#pragma once

#include "../TestSupport.h"

#include <string>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <map>
#else
#include <cstdlib>
#include <sys/wait.h>
#endif

namespace tv::test {

struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
};

#ifdef _WIN32

inline std::wstring Widen(const std::string& utf8)
{
    if (utf8.empty())
        return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

// One argument written so that CommandLineToArgvW (and the C runtime) give it
// back unchanged: quoted when empty or holding a blank or a quote, with the
// backslashes before a quote, or before the closing quote, doubled.
inline std::wstring QuoteArgument(const std::wstring& arg)
{
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return arg;
    std::wstring q = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        q.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        q += c;
    }
    q.append(2 * backslashes, L'\\');
    return q + L"\"";
}

// The parent's environment with the given variables set, as a sorted block
// for CREATE_UNICODE_ENVIRONMENT. Names compare without regard to case.
inline std::wstring EnvironmentBlock(const std::vector<std::pair<std::wstring, std::wstring>>& set)
{
    const auto upper = [](std::wstring s) {
        std::transform(s.begin(), s.end(), s.begin(), [](wchar_t c) { return std::towupper(c); });
        return s;
    };
    std::map<std::wstring, std::wstring> vars; // upper-case name -> "Name=value"
    wchar_t* const strings = GetEnvironmentStringsW();
    for (const wchar_t* p = strings; *p; p += wcslen(p) + 1) {
        const std::wstring entry = p;
        const std::size_t eq = entry.find(L'=', 1); // "=C:=C:\..." entries start with '='
        if (eq != std::wstring::npos)
            vars[upper(entry.substr(0, eq))] = entry;
    }
    FreeEnvironmentStringsW(strings);
    for (const auto& [name, value] : set)
        vars[upper(name)] = name + L"=" + value;
    std::wstring block;
    for (const auto& [key, entry] : vars)
        block += entry + L'\0';
    return block + L'\0';
}

// The folder is also the child's settings and state folder (%APPDATA%,
// %LOCALAPPDATA%, and HOME and XDG_CONFIG_HOME for good measure), so the
// real user's settings are never touched. The locale is given as LANG and
// LC_ALL, but a Windows child runs under the user's locale whatever its
// environment (Wine hands it the parent's), so only the tests' own process
// can choose it.
inline CliResult RunCli(const std::string& program, const std::string& folder, const std::vector<std::string>& args,
                        const std::string& locale = "C")
{
    CliResult r;
    DWORD started = 0; // the error CreateProcessW gave, if it failed
    const std::wstring wideFolder = Widen(folder);
    const std::wstring wideProgram = Widen(program);
    // The program is named apart and always quoted, so no argument is ever
    // taken for part of its name.
    std::wstring command = L"\"" + wideProgram + L"\"";
    for (const std::string& a : args)
        command += L" " + QuoteArgument(Widen(a));
    std::wstring environment = EnvironmentBlock({{L"APPDATA", wideFolder + L"\\config"},
                                                 {L"HOME", wideFolder},
                                                 {L"XDG_CONFIG_HOME", wideFolder + L"\\config"},
                                                 {L"LOCALAPPDATA", wideFolder + L"\\state"},
                                                 {L"LANG", Widen(locale)},
                                                 {L"LC_ALL", Widen(locale)}});

    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const auto create = [&](const std::string& name, DWORD access, DWORD disposition) {
        return CreateFileW(Widen(folder + "\\" + name).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                           disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    const HANDLE in = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    const HANDLE out = create("stdout.txt", GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE err = create("stderr.txt", GENERIC_WRITE, CREATE_ALWAYS);
    if (in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE) {
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = in;
        startup.hStdOutput = out;
        startup.hStdError = err;
        PROCESS_INFORMATION child{};
        if (!CreateProcessW(wideProgram.c_str(), command.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                            environment.data(), wideFolder.c_str(), &startup, &child)) {
            started = GetLastError();
        } else {
            WaitForSingleObject(child.hProcess, INFINITE);
            DWORD code = 0;
            if (GetExitCodeProcess(child.hProcess, &code))
                r.status = static_cast<int>(code);
            CloseHandle(child.hThread);
            CloseHandle(child.hProcess);
        }
    }
    for (const HANDLE h : {in, out, err})
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    r.out = ReadFile(folder + "\\stdout.txt");
    r.err = ReadFile(folder + "\\stderr.txt");
    if (started != 0)
        r.err += "(CreateProcessW failed with error " + std::to_string(started) + ")";
    return r;
}

#else

// s quoted for the shell.
inline std::string Quote(const std::string& s)
{
    std::string q = "'";
    for (const char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The folder is also the child's HOME, configuration and state folder, so
// the real user's settings are never touched; the locale is the one given.
// prefix is shell text put before the program's environment (a ulimit, a
// timeout).
inline CliResult RunCli(const std::string& program, const std::string& folder, const std::vector<std::string>& args,
                        const std::string& locale = "C", const std::string& prefix = "")
{
    std::string cmd = "cd " + Quote(folder) + " && " + prefix + "env HOME=" + Quote(folder) + " XDG_CONFIG_HOME=" +
                      Quote(folder + "/config") + " XDG_STATE_HOME=" + Quote(folder + "/state") + " LANG=" + locale +
                      " LC_ALL=" + locale + " " + Quote(program);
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

#endif

} // namespace tv::test
