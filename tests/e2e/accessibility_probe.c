/* What a screen reader finds in a window of the menu, through MSAA as a reader asks for it:
 *   accessibility_probe CAPTION [CHILD]
 * waits (up to 20 s) for the top-level window with the caption, prints one line per child of
 * its client object, "child|name|description|role|default action" in UTF-8, and with CHILD
 * performs that child's default action. Exit code 0 when every call succeeded. */
#define COBJMACROS
#include <windows.h>
#include <oleacc.h>
#include <stdio.h>
#include <stdlib.h>

/* Defined here: the 64-bit import library resolves IID_IAccessible to a code stub. */
static const IID kIAccessible = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

static void put(BSTR text) {
  char out[1024] = "";
  if (text) {
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out, sizeof out, NULL, NULL);
    SysFreeString(text);
  }
  fputs(out, stdout);
}

int main(int argc, char** argv) {
  HWND window = NULL;
  IAccessible* acc = NULL;
  long count = 0, i;
  int tries;
  if (argc < 2) return 2;
  for (tries = 0; tries < 200 && !(window = FindWindowA(NULL, argv[1])); ++tries) Sleep(100);
  if (!window) {
    fprintf(stderr, "no window %s\n", argv[1]);
    return 1;
  }
  CoInitialize(NULL);
  if (FAILED(AccessibleObjectFromWindow(window, (DWORD)OBJID_CLIENT, &kIAccessible, (void**)&acc))) {
    fprintf(stderr, "no accessible object\n");
    return 1;
  }
  if (FAILED(IAccessible_get_accChildCount(acc, &count))) return 1;
  for (i = 1; i <= count; ++i) {
    VARIANT child, role;
    BSTR text = NULL;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = i;
    printf("%ld|", i);
    if (FAILED(IAccessible_get_accName(acc, child, &text))) return 1;
    put(text);
    text = NULL;
    fputs("|", stdout);
    if (FAILED(IAccessible_get_accDescription(acc, child, &text))) return 1;
    put(text);
    text = NULL;
    VariantInit(&role);
    if (FAILED(IAccessible_get_accRole(acc, child, &role)) || role.vt != VT_I4) return 1;
    printf("|%ld|", role.lVal);
    if (FAILED(IAccessible_get_accDefaultAction(acc, child, &text))) return 1;
    put(text);
    fputs("\n", stdout);
  }
  if (argc > 2) {
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = atol(argv[2]);
    if (FAILED(IAccessible_accDoDefaultAction(acc, child))) {
      fprintf(stderr, "the default action failed\n");
      return 1;
    }
  }
  fflush(stdout);
  IAccessible_Release(acc);
  CoUninitialize();
  return 0;
}
