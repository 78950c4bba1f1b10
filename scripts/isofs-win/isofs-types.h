/* libisofs.h for Windows (scripts/build-isofs-win): the integer and owner types it names. Sizes
 * are off_t, which is 32 bits on Windows unless asked otherwise: the library and every program
 * including it are built with 64. */
#if !defined(_FILE_OFFSET_BITS) || _FILE_OFFSET_BITS != 64
#error "libisofs for Windows needs _FILE_OFFSET_BITS=64"
#endif
#include <stdint.h>
#include <sys/types.h>
#ifndef CDSTART_ISOFS_TYPES
#define CDSTART_ISOFS_TYPES
typedef unsigned int uid_t;
typedef unsigned int gid_t;
#endif
