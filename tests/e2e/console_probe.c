/* console_probe OUT.txt PROGRAM [ARGS...]: runs PROGRAM in a console window of its own, as a
 * user in cmd.exe would, then reads back what that console shows (its characters, as the
 * screen holds them) and writes it to OUT.txt in UTF-8, one line per row, trailing blanks cut.
 * Its exit code is the program's; 100 when the probe itself failed. */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

static int fail(const char *what) {
  fprintf(stderr, "console_probe: %s failed (%lu)\n", what, (unsigned long)GetLastError());
  return 100;
}

int wmain(int argc, wchar_t **argv) {
  if (argc < 3) {
    fputs("usage: console_probe OUT.txt PROGRAM [ARGS...]\n", stderr);
    return 100;
  }
  FreeConsole();
  if (!AllocConsole()) return fail("AllocConsole");
  HANDLE out = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           NULL, OPEN_EXISTING, 0, NULL);
  if (out == INVALID_HANDLE_VALUE) return fail("CONOUT$");
  COORD size = {200, 300};
  SetConsoleScreenBufferSize(out, size);

  /* The command line: the program and its arguments, each quoted. */
  size_t length = 1;
  for (int i = 2; i < argc; ++i) length += wcslen(argv[i]) + 3;
  wchar_t *line = calloc(length, sizeof(wchar_t));
  for (int i = 2; i < argc; ++i) {
    wcscat(line, L"\"");
    wcscat(line, argv[i]);
    wcscat(line, i + 1 < argc ? L"\" " : L"\"");
  }
  SetHandleInformation(out, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  STARTUPINFOW si = {sizeof si};
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  si.hStdOutput = out;
  si.hStdError = out;
  PROCESS_INFORMATION pi;
  if (!CreateProcessW(NULL, line, NULL, NULL, TRUE, 0, NULL, NULL, &si, &pi)) return fail("CreateProcess");
  if (WaitForSingleObject(pi.hProcess, 120000) != WAIT_OBJECT_0) return fail("waiting for the program");
  DWORD code = 100;
  GetExitCodeProcess(pi.hProcess, &code);

  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(out, &info)) return fail("GetConsoleScreenBufferInfo");
  FILE *file = _wfopen(argv[1], L"wb");
  if (!file) return fail("opening the output file");
  const SHORT width = info.dwSize.X;
  wchar_t *row = calloc((size_t)width + 1, sizeof(wchar_t));
  for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
    COORD at = {0, y};
    DWORD got = 0;
    if (!ReadConsoleOutputCharacterW(out, row, (DWORD)width, at, &got)) return fail("ReadConsoleOutputCharacter");
    while (got > 0 && row[got - 1] == L' ') --got;
    char utf8[4096];
    int n = WideCharToMultiByte(CP_UTF8, 0, row, (int)got, utf8, sizeof utf8, NULL, NULL);
    fwrite(utf8, 1, (size_t)n, file);
    fputc('\n', file);
  }
  fclose(file);
  return (int)code;
}
