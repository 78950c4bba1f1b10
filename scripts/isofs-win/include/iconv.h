/* The conversions libisofs asks for (compat.c): UTF-8, UCS-2BE, UTF-16BE and LE, WCHAR_T (UTF-16LE
 * on Windows), ASCII and ISO-8859-1. */
#pragma once
#include <stddef.h>
typedef void *iconv_t;
iconv_t iconv_open(const char *tocode, const char *fromcode);
size_t iconv(iconv_t cd, char **inbuf, size_t *inbytesleft, char **outbuf, size_t *outbytesleft);
int iconv_close(iconv_t cd);
