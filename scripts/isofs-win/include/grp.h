/* No group database on Windows: ACL texts keep numbers. */
#pragma once
#include <stddef.h>
struct group {
  char *gr_name;
  unsigned int gr_gid;
};
static inline struct group *getgrgid(unsigned int gid) {
  (void)gid;
  return NULL;
}
static inline struct group *getgrnam(const char *name) {
  (void)name;
  return NULL;
}
