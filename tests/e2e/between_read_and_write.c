// Preloaded into the tool by tool_iso_test.py: runs the shell command of CDSTART_BETWEEN once,
// when the tool begins its image, that is after it has read the CD folder and before it writes
// anything. So a test changes the folder at exactly that point, without a race and without a
// hook in the tool itself.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

struct Iso_Image;

int iso_image_new(const char* name, struct Iso_Image** image) {
  static int done;
  const char* command = getenv("CDSTART_BETWEEN");
  if (!done && command && *command) {
    done = 1;
    if (system(command) != 0) {
      fprintf(stderr, "between_read_and_write: \"%s\" failed\n", command);
      return -1;
    }
  }
  int (*next)(const char*, struct Iso_Image**) =
      (int (*)(const char*, struct Iso_Image**))dlsym(RTLD_NEXT, "iso_image_new");
  return next ? next(name, image) : -1;
}
