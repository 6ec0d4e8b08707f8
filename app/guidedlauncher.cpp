// mailtrainer-guided.exe and mailtrainer-compact-guided.exe: start the edition beside them
// with --guided, pass on whatever else they were given, and end with its exit code. A
// program of its own, so that a shortcut to it, or a double-click in the unpacked folder,
// opens no console window (as a .cmd would) and shows the trainer's icon.

#include <windows.h>

#include <string>

namespace {

// The command line without the launcher's own name, quoted or not, and the spaces after it.
const wchar_t *Arguments(const wchar_t *line)
{
    if (*line == L'"') {
        ++line;
        while (*line && *line != L'"') {
            ++line;
        }
        if (*line) {
            ++line;
        }
    } else {
        while (*line && *line != L' ' && *line != L'\t') {
            ++line;
        }
    }
    while (*line == L' ' || *line == L'\t') {
        ++line;
    }
    return line;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    std::wstring self(MAX_PATH, L'\0');
    DWORD length = 0;
    while ((length = GetModuleFileNameW(nullptr, self.data(), DWORD(self.size()))) == self.size()) {
        self.resize(self.size() * 2);
    }
    self.resize(length);
    const std::wstring folder = self.substr(0, self.find_last_of(L"\\/") + 1);
    std::wstring command = L"\"" + folder + MAILTRAINER_EDITION_EXE L"\" --guided";
    if (const wchar_t *rest = Arguments(GetCommandLineW()); *rest) {
        command += L" ";
        command += rest;
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &process)) {
        // "Не удалось запустить тренажёр: " and the program's file name
        const std::wstring message = L"\u041d\u0435 \u0443\u0434\u0430\u043b\u043e\u0441\u044c "
                                     L"\u0437\u0430\u043f\u0443\u0441\u0442\u0438\u0442\u044c "
                                     L"\u0442\u0440\u0435\u043d\u0430\u0436\u0451\u0440: " MAILTRAINER_EDITION_EXE;
        MessageBoxW(nullptr, message.c_str(), MAILTRAINER_EDITION_EXE, MB_OK | MB_ICONERROR);
        return 1;
    }
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    return int(code);
}
