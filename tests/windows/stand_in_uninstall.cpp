// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

// Another program's uninstaller, as the installer scenario puts it, named uninstall.exe, into
// that program's folder: when it runs, it does what an uninstaller does, takes away its
// program's file beside it (program.txt), and leaves a mark, C:\stand-in-uninstall-ran.txt,
// with the command line it was given. Our setup must never run it.
// Only Windows' own calls: it runs from a folder that holds none of the build's DLLs.

#include <windows.h>

#include <cwchar>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    wchar_t self[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return 1;
    wchar_t *name = std::wcsrchr(self, L'\\');
    if (name == nullptr)
        return 1;
    std::wcscpy(name + 1, L"program.txt");
    DeleteFileW(self);

    HANDLE mark = CreateFileW(L"C:\\stand-in-uninstall-ran.txt", GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (mark == INVALID_HANDLE_VALUE)
        return 1;
    const wchar_t *command = GetCommandLineW();
    DWORD written = 0;
    const BOOL ok =
        WriteFile(mark, command, static_cast<DWORD>(std::wcslen(command) * sizeof(wchar_t)),
                  &written, nullptr);
    CloseHandle(mark);
    return ok ? 0 : 1;
}
