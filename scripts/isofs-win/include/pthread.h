/* The threads libisofs uses (its writer thread, the ring buffer between it and the reader, its
 * message queue's lock) on what Windows XP has: threads of the C runtime, critical sections, and
 * conditions made of a semaphore. A condition wakes one waiter per signal, all libisofs asks. */
#pragma once
#include <windows.h>

#include <process.h>
#include <stdlib.h>

typedef HANDLE pthread_t;
typedef int pthread_attr_t;
typedef CRITICAL_SECTION pthread_mutex_t;
typedef int pthread_mutexattr_t;
typedef struct {
  HANDLE semaphore;
  volatile LONG waiters;
} pthread_cond_t;
typedef int pthread_condattr_t;

#define PTHREAD_CREATE_JOINABLE 0

static inline int pthread_attr_init(pthread_attr_t *attr) {
  *attr = 0;
  return 0;
}
static inline int pthread_attr_setdetachstate(pthread_attr_t *attr, int state) {
  *attr = state;
  return 0;
}
static inline int pthread_attr_destroy(pthread_attr_t *attr) {
  (void)attr;
  return 0;
}

struct isofs_win_thread_start {
  void *(*run)(void *);
  void *arg;
};

static unsigned __stdcall isofs_win_thread(void *p) {
  struct isofs_win_thread_start start = *(struct isofs_win_thread_start *)p;
  free(p);
  start.run(start.arg);
  return 0;
}

static inline int pthread_create(pthread_t *thread, const pthread_attr_t *attr, void *(*run)(void *),
                                 void *arg) {
  (void)attr;
  struct isofs_win_thread_start *start = malloc(sizeof *start);
  if (!start) return 1;
  start->run = run;
  start->arg = arg;
  uintptr_t h = _beginthreadex(NULL, 0, isofs_win_thread, start, 0, NULL);
  if (!h) {
    free(start);
    return 1;
  }
  *thread = (HANDLE)h;
  return 0;
}

static inline int pthread_join(pthread_t thread, void **result) {
  if (result) *result = NULL;
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  return 0;
}

static inline void pthread_exit(void *result) {
  (void)result;
  _endthreadex(0);
}

static inline int pthread_mutex_init(pthread_mutex_t *m, const pthread_mutexattr_t *attr) {
  (void)attr;
  InitializeCriticalSection(m);
  return 0;
}
static inline int pthread_mutex_destroy(pthread_mutex_t *m) {
  DeleteCriticalSection(m);
  return 0;
}
static inline int pthread_mutex_lock(pthread_mutex_t *m) {
  EnterCriticalSection(m);
  return 0;
}
static inline int pthread_mutex_unlock(pthread_mutex_t *m) {
  LeaveCriticalSection(m);
  return 0;
}

static inline int pthread_cond_init(pthread_cond_t *c, const pthread_condattr_t *attr) {
  (void)attr;
  c->waiters = 0;
  c->semaphore = CreateSemaphoreW(NULL, 0, 0x7FFFFFFF, NULL);
  return c->semaphore ? 0 : 1;
}
static inline int pthread_cond_destroy(pthread_cond_t *c) {
  CloseHandle(c->semaphore);
  return 0;
}
/* Called with the mutex held, as libisofs does: the count of waiters is the mutex's. */
static inline int pthread_cond_wait(pthread_cond_t *c, pthread_mutex_t *m) {
  c->waiters++;
  LeaveCriticalSection(m);
  WaitForSingleObject(c->semaphore, INFINITE);
  EnterCriticalSection(m);
  return 0;
}
static inline int pthread_cond_signal(pthread_cond_t *c) {
  if (c->waiters > 0) {
    c->waiters--;
    ReleaseSemaphore(c->semaphore, 1, NULL);
  }
  return 0;
}
