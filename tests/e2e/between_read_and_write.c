// Preloaded into the tool by tool_iso_test.py, so that a test changes the CD folder at exactly
// one point of a run, without a race and without a hook in the tool itself:
// - CDSTART_BETWEEN runs once when the tool begins its image (iso_image_new), that is after it
//   has read the CD folder and before it writes anything;
// - CDSTART_AT_RENAME runs once after the tool's first rename, which in `fix` is the backup's,
//   before the fixed file is written.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

struct Iso_Image;

static int RunOnce(const char* variable, int* done) {
  const char* command = getenv(variable);
  if (*done || !command || !*command) return 0;
  *done = 1;
  if (system(command) == 0) return 0;
  fprintf(stderr, "between_read_and_write: \"%s\" failed\n", command);
  return -1;
}

int iso_image_new(const char* name, struct Iso_Image** image) {
  static int done;
  if (RunOnce("CDSTART_BETWEEN", &done) != 0) return -1;
  int (*next)(const char*, struct Iso_Image**) =
      (int (*)(const char*, struct Iso_Image**))dlsym(RTLD_NEXT, "iso_image_new");
  return next ? next(name, image) : -1;
}

int rename(const char* from, const char* to) {
  static int done;
  int (*next)(const char*, const char*) = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
  const int result = next ? next(from, to) : -1;
  if (result == 0 && RunOnce("CDSTART_AT_RENAME", &done) != 0) return -1;
  return result;
}
