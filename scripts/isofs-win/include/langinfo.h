/* The local character set of libisofs on Windows: the UTF-8 of the tool's names. */
#pragma once
#define CODESET 0
static inline char *nl_langinfo(int item) {
  (void)item;
  return (char *)"UTF-8";
}
