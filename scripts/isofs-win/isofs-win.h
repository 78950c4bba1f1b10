/* Included ahead of every libisofs source when it is built for Windows (scripts/build-isofs-win):
 * what libisofs takes from POSIX, with file names in UTF-8 (the local character set libisofs is
 * told), reached in UTF-16 through the C runtime's wide functions (compat.c). Links are none on
 * Windows, so lstat is stat and readlink fails. The names are the macros' own, since libisofs
 * has members of these names too (its file sources' stat and lstat). */
#pragma once
#include <dirent.h>
#include <fcntl.h>
#include <io.h>
#include <stdint.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <time.h>

#include "isofs-types.h"

typedef int nlink_t;

#ifndef S_IFLNK
#define S_IFLNK 0120000
#endif
#ifndef S_IFSOCK
#define S_IFSOCK 0140000
#endif
#ifndef S_ISLNK
#define S_ISLNK(m) (((m) & S_IFMT) == S_IFLNK)
#endif
#ifndef S_ISSOCK
#define S_ISSOCK(m) (((m) & S_IFMT) == S_IFSOCK)
#endif
#ifndef O_NOFOLLOW
#define O_NOFOLLOW 0
#endif

/* struct stat as libisofs reads it. */
struct isofs_win_stat {
  dev_t st_dev;
  ino_t st_ino;
  unsigned int st_mode;
  int st_nlink;
  uid_t st_uid;
  gid_t st_gid;
  dev_t st_rdev;
  int64_t st_size;
  time_t st_atime, st_mtime, st_ctime;
  long st_blksize;
  int64_t st_blocks;
};
#undef stat
#undef lstat
#undef fstat
#define stat isofs_win_stat
#define lstat isofs_win_lstat
#define fstat isofs_win_fstat
int isofs_win_stat(const char *path, struct isofs_win_stat *st);
int isofs_win_lstat(const char *path, struct isofs_win_stat *st);
int isofs_win_fstat(int fd, struct isofs_win_stat *st);

#undef localtime_r
#undef gmtime_r
#define localtime_r isofs_win_localtime_r
#define gmtime_r isofs_win_gmtime_r
struct tm *isofs_win_localtime_r(const time_t *t, struct tm *out);
struct tm *isofs_win_gmtime_r(const time_t *t, struct tm *out);

#define open isofs_win_open
int isofs_win_open(const char *path, int flags, ...);
#define readlink isofs_win_readlink
int isofs_win_readlink(const char *path, char *buf, size_t size);
#define eaccess isofs_win_access
#define access isofs_win_access
int isofs_win_access(const char *path, int mode);

/* A folder read in UTF-8 names. */
struct isofs_win_dirent {
  char d_name[4 * 260 + 1];
};
typedef struct isofs_win_dir isofs_win_dir;
#define DIR isofs_win_dir
#define dirent isofs_win_dirent
#define opendir isofs_win_opendir
#define readdir isofs_win_readdir
#define closedir isofs_win_closedir
isofs_win_dir *isofs_win_opendir(const char *path);
struct isofs_win_dirent *isofs_win_readdir(isofs_win_dir *dir);
int isofs_win_closedir(isofs_win_dir *dir);
