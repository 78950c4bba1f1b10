/* The POSIX pieces of isofs-win.h for libisofs on Windows. Names are UTF-8 and reach Windows as
 * UTF-16 through the C runtime's wide functions; the character sets are converted here, since
 * Windows has no iconv. */
#include <windows.h>

#include <errno.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#undef stat
#undef lstat
#undef fstat
#undef localtime_r
#undef gmtime_r
#undef open
#undef access
#undef DIR
#undef dirent
#undef opendir
#undef readdir
#undef closedir
#include <dirent.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include "fnmatch.h"
#include "iconv.h"
#include "isofs-win.h"

/* libisofs' paths begin at "/": "/C:/CD/start.ini" is C:/CD/start.ini. */
static wchar_t *wide(const char *utf8) {
  if (utf8[0] == '/' && utf8[1] && utf8[2] == ':') ++utf8;
  int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, NULL, 0);
  if (n <= 0) {
    errno = EILSEQ;
    return NULL;
  }
  wchar_t *w = malloc((size_t)n * sizeof(wchar_t));
  if (!w) {
    errno = ENOMEM;
    return NULL;
  }
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, w, n);
  return w;
}

static void copy_stat(struct isofs_win_stat *st, const struct _stat64 *w) {
  memset(st, 0, sizeof *st);
  st->st_dev = w->st_dev;
  st->st_ino = w->st_ino;
  st->st_mode = w->st_mode;
  st->st_nlink = w->st_nlink;
  st->st_rdev = w->st_rdev;
  st->st_size = w->st_size;
  st->st_atime = (time_t)w->st_atime;
  st->st_mtime = (time_t)w->st_mtime;
  st->st_ctime = (time_t)w->st_ctime;
  st->st_blksize = 2048;
  st->st_blocks = (w->st_size + 511) / 512;
}

/* Windows' C runtime gives every file the inode 0, and libisofs takes files of one device, inode
 * and size for one file, written once. Each file gets a number of its own instead, the first
 * time it is looked at, carried in the device and the 16 bits of the inode: the names of one file
 * (hard links) share it, as they share the inode on Linux, told by the volume's serial number and
 * the file's index; a file whose index cannot be had is numbered by its path. */
struct path_id {
  char *path;
  unsigned long id;
  struct path_id *next;
};
static struct path_id *path_ids[4096];
static unsigned long last_path_id;

static unsigned long id_of(const char *path) {
  unsigned long hash = 2166136261u;
  for (const unsigned char *p = (const unsigned char *)path; *p; ++p) hash = (hash ^ *p) * 16777619u;
  struct path_id **slot = &path_ids[hash % (sizeof path_ids / sizeof path_ids[0])];
  for (struct path_id *e = *slot; e; e = e->next)
    if (strcmp(e->path, path) == 0) return e->id;
  struct path_id *e = malloc(sizeof *e);
  char *copy = e ? _strdup(path) : NULL;
  if (!copy) {
    free(e);
    return ++last_path_id;
  }
  e->path = copy;
  e->id = ++last_path_id;
  e->next = *slot;
  *slot = e;
  return e->id;
}

static unsigned long id_of_file(const wchar_t *w, const char *path) {
  HANDLE h = CreateFileW(w, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
  if (h == INVALID_HANDLE_VALUE) return id_of(path);
  BY_HANDLE_FILE_INFORMATION info;
  const BOOL known = GetFileInformationByHandle(h, &info);
  CloseHandle(h);
  if (!known || (info.nFileIndexHigh == 0 && info.nFileIndexLow == 0)) return id_of(path);
  /* No path begins with "*". */
  char key[32];
  snprintf(key, sizeof key, "*%08lx:%08lx%08lx", (unsigned long)info.dwVolumeSerialNumber,
           (unsigned long)info.nFileIndexHigh, (unsigned long)info.nFileIndexLow);
  return id_of(key);
}

int isofs_win_stat(const char *path, struct isofs_win_stat *st) {
  wchar_t *w = wide(path);
  if (!w) return -1;
  struct _stat64 ws;
  int rc = _wstat64(w, &ws);
  if (rc == 0) {
    copy_stat(st, &ws);
    const unsigned long id = id_of_file(w, path);
    st->st_dev = (dev_t)(id >> 16);
    st->st_ino = (ino_t)(id & 0xFFFF);
  }
  free(w);
  return rc;
}

int isofs_win_lstat(const char *path, struct isofs_win_stat *st) { return isofs_win_stat(path, st); }

struct tm *isofs_win_localtime_r(const time_t *t, struct tm *out) {
  /* The C runtime's result is the thread's own. */
  struct tm *tm = localtime(t);
  if (!tm) return NULL;
  *out = *tm;
  return out;
}

struct tm *isofs_win_gmtime_r(const time_t *t, struct tm *out) {
  struct tm *tm = gmtime(t);
  if (!tm) return NULL;
  *out = *tm;
  return out;
}

int isofs_win_fstat(int fd, struct isofs_win_stat *st) {
  struct _stat64 ws;
  int rc = _fstat64(fd, &ws);
  if (rc == 0) copy_stat(st, &ws);
  return rc;
}

int isofs_win_open(const char *path, int flags, ...) {
  int mode = 0;
  if (flags & O_CREAT) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, int);
    va_end(args);
  }
  wchar_t *w = wide(path);
  if (!w) return -1;
  int fd = _wopen(w, flags | O_BINARY, mode ? _S_IREAD | _S_IWRITE : 0);
  free(w);
  return fd;
}

int isofs_win_readlink(const char *path, char *buf, size_t size) {
  (void)path;
  (void)buf;
  (void)size;
  errno = EINVAL;
  return -1;
}

int isofs_win_access(const char *path, int mode) {
  wchar_t *w = wide(path);
  if (!w) return -1;
  /* Windows knows no run permission: what exists may be read. */
  int rc = _waccess(w, mode & 06);
  free(w);
  return rc;
}

struct isofs_win_dir {
  _WDIR *dir;
  struct isofs_win_dirent entry;
};

isofs_win_dir *isofs_win_opendir(const char *path) {
  wchar_t *w = wide(path);
  if (!w) return NULL;
  _WDIR *d = _wopendir(w);
  free(w);
  if (!d) return NULL;
  isofs_win_dir *dir = calloc(1, sizeof *dir);
  if (!dir) {
    _wclosedir(d);
    errno = ENOMEM;
    return NULL;
  }
  dir->dir = d;
  return dir;
}

struct isofs_win_dirent *isofs_win_readdir(isofs_win_dir *dir) {
  struct _wdirent *e = _wreaddir(dir->dir);
  if (!e) return NULL;
  int n = WideCharToMultiByte(CP_UTF8, 0, e->d_name, -1, dir->entry.d_name,
                              (int)sizeof dir->entry.d_name, NULL, NULL);
  if (n <= 0) dir->entry.d_name[0] = '\0';
  return &dir->entry;
}

int isofs_win_closedir(isofs_win_dir *dir) {
  int rc = _wclosedir(dir->dir);
  free(dir);
  return rc;
}

int fnmatch(const char *pattern, const char *string, int flags) {
  (void)flags;
  if (*pattern == '\0') return *string == '\0' ? 0 : FNM_NOMATCH;
  if (*pattern == '*') {
    for (const char *s = string;; ++s) {
      if (fnmatch(pattern + 1, s, flags) == 0) return 0;
      if (*s == '\0') return FNM_NOMATCH;
    }
  }
  if (*string == '\0') return FNM_NOMATCH;
  if (*pattern == '?' || *pattern == *string) return fnmatch(pattern + 1, string + 1, flags);
  return FNM_NOMATCH;
}

/* --- iconv ----------------------------------------------------------------------------------- */

enum charset { UTF8, UCS2BE, UTF16BE, UTF16LE, ASCII, LATIN1 };

static int charset_of(const char *name, enum charset *cs) {
  static const struct {
    const char *name;
    enum charset cs;
  } names[] = {{"UTF-8", UTF8},        {"UTF8", UTF8},          {"UCS-2BE", UCS2BE},
               {"UTF-16BE", UTF16BE},  {"UTF-16LE", UTF16LE},   {"WCHAR_T", UTF16LE},
               {"ASCII", ASCII},       {"US-ASCII", ASCII},     {"ANSI_X3.4-1968", ASCII},
               {"ISO-8859-1", LATIN1}, {"ISO8859-1", LATIN1},   {"LATIN1", LATIN1}};
  for (size_t i = 0; i < sizeof names / sizeof names[0]; ++i) {
    if (_stricmp(name, names[i].name) == 0) {
      *cs = names[i].cs;
      return 1;
    }
  }
  return 0;
}

iconv_t iconv_open(const char *tocode, const char *fromcode) {
  enum charset to, from;
  if (!charset_of(tocode, &to) || !charset_of(fromcode, &from)) {
    errno = EINVAL;
    return (iconv_t)-1;
  }
  return (iconv_t)(intptr_t)(1 + from * 8 + to);
}

int iconv_close(iconv_t cd) {
  (void)cd;
  return 0;
}

/* One character from the input: its length (0: cut short, -1: not of the character set). */
static int decode(enum charset cs, const unsigned char *in, size_t left, unsigned long *cp) {
  switch (cs) {
    case UTF8: {
      if (left < 1) return 0;
      unsigned char b = in[0];
      int n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : -1;
      if (n < 0) return -1;
      if ((size_t)n > left) return 0;
      unsigned long c = n == 1 ? b : n == 2 ? (b & 0x1Fu) : n == 3 ? (b & 0x0Fu) : (b & 0x07u);
      for (int i = 1; i < n; ++i) {
        if ((in[i] & 0xC0) != 0x80) return -1;
        c = (c << 6) | (in[i] & 0x3Fu);
      }
      static const unsigned long least[] = {0, 0, 0x80, 0x800, 0x10000};
      if (c < least[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return -1;
      *cp = c;
      return n;
    }
    case UCS2BE:
    case UTF16BE:
    case UTF16LE: {
      if (left < 2) return 0;
      int be = cs != UTF16LE;
      unsigned long u = be ? (in[0] << 8 | in[1]) : (in[1] << 8 | in[0]);
      if (u >= 0xD800 && u <= 0xDBFF && cs != UCS2BE) {
        if (left < 4) return 0;
        unsigned long low = be ? (in[2] << 8 | in[3]) : (in[3] << 8 | in[2]);
        if (low < 0xDC00 || low > 0xDFFF) return -1;
        *cp = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
        return 4;
      }
      if (u >= 0xD800 && u <= 0xDFFF) return -1;
      *cp = u;
      return 2;
    }
    case ASCII:
      if (left < 1) return 0;
      if (in[0] >= 0x80) return -1;
      *cp = in[0];
      return 1;
    case LATIN1:
      if (left < 1) return 0;
      *cp = in[0];
      return 1;
  }
  return -1;
}

/* The character's bytes in the output character set: their number, -1 when it has none. */
static int encode(enum charset cs, unsigned long cp, unsigned char *out) {
  switch (cs) {
    case UTF8:
      if (cp < 0x80) {
        out[0] = (unsigned char)cp;
        return 1;
      }
      if (cp < 0x800) {
        out[0] = (unsigned char)(0xC0 | (cp >> 6));
        out[1] = (unsigned char)(0x80 | (cp & 0x3F));
        return 2;
      }
      if (cp < 0x10000) {
        out[0] = (unsigned char)(0xE0 | (cp >> 12));
        out[1] = (unsigned char)(0x80 | ((cp >> 6) & 0x3F));
        out[2] = (unsigned char)(0x80 | (cp & 0x3F));
        return 3;
      }
      out[0] = (unsigned char)(0xF0 | (cp >> 18));
      out[1] = (unsigned char)(0x80 | ((cp >> 12) & 0x3F));
      out[2] = (unsigned char)(0x80 | ((cp >> 6) & 0x3F));
      out[3] = (unsigned char)(0x80 | (cp & 0x3F));
      return 4;
    case UCS2BE:
      if (cp > 0xFFFF) return -1;
      out[0] = (unsigned char)(cp >> 8);
      out[1] = (unsigned char)cp;
      return 2;
    case UTF16BE:
    case UTF16LE: {
      unsigned long units[2];
      int n = 1;
      if (cp > 0xFFFF) {
        units[0] = 0xD800 + ((cp - 0x10000) >> 10);
        units[1] = 0xDC00 + ((cp - 0x10000) & 0x3FF);
        n = 2;
      } else {
        units[0] = cp;
      }
      for (int i = 0; i < n; ++i) {
        unsigned char hi = (unsigned char)(units[i] >> 8), lo = (unsigned char)units[i];
        out[2 * i] = cs == UTF16BE ? hi : lo;
        out[2 * i + 1] = cs == UTF16BE ? lo : hi;
      }
      return 2 * n;
    }
    case ASCII:
      if (cp >= 0x80) return -1;
      out[0] = (unsigned char)cp;
      return 1;
    case LATIN1:
      if (cp > 0xFF) return -1;
      out[0] = (unsigned char)cp;
      return 1;
  }
  return -1;
}

size_t iconv(iconv_t cd, char **inbuf, size_t *inbytesleft, char **outbuf, size_t *outbytesleft) {
  if (!inbuf || !*inbuf) return 0; /* no shift state to reset */
  intptr_t code = (intptr_t)cd - 1;
  enum charset from = (enum charset)(code / 8), to = (enum charset)(code % 8);
  while (*inbytesleft > 0) {
    unsigned long cp = 0;
    int n = decode(from, (const unsigned char *)*inbuf, *inbytesleft, &cp);
    if (n == 0) {
      errno = EINVAL;
      return (size_t)-1;
    }
    unsigned char bytes[8];
    int m = n < 0 ? -1 : encode(to, cp, bytes);
    if (m < 0) {
      errno = EILSEQ;
      return (size_t)-1;
    }
    if ((size_t)m > *outbytesleft) {
      errno = E2BIG;
      return (size_t)-1;
    }
    memcpy(*outbuf, bytes, (size_t)m);
    *outbuf += m;
    *outbytesleft -= (size_t)m;
    *inbuf += n;
    *inbytesleft -= (size_t)n;
  }
  return 0;
}
