/* No user database on Windows: ACL texts keep numbers. */
#pragma once
#include <stddef.h>
struct passwd {
  char *pw_name;
  unsigned int pw_uid;
};
static inline struct passwd *getpwuid(unsigned int uid) {
  (void)uid;
  return NULL;
}
static inline struct passwd *getpwnam(const char *name) {
  (void)name;
  return NULL;
}
