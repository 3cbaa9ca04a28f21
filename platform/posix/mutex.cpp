// Process-local mutexes with the behaviour of an unnamed Windows mutex: recursive for the owning
// thread, a release by any other thread fails, and a mutex whose owner thread ended while holding
// it passes to the next waiter, which is told so (MutexWait then answers 1, as for an abandoned
// Windows mutex).
#include "platform/mutex.h"

#include <pthread.h>

#include <cerrno>
#include <new>

namespace {

pthread_mutex_t* AsMutex(MutexHandle handle) { return static_cast<pthread_mutex_t*>(handle); }

}  // namespace

MutexHandle MutexCreate() {
  auto* mutex = new (std::nothrow) pthread_mutex_t;
  if (mutex == nullptr) return nullptr;
  pthread_mutexattr_t attributes;
  bool made = pthread_mutexattr_init(&attributes) == 0;
  if (made) {
    made = pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE) == 0 &&
           pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST) == 0 &&
           pthread_mutex_init(mutex, &attributes) == 0;
    pthread_mutexattr_destroy(&attributes);
  }
  if (!made) {
    delete mutex;
    return nullptr;
  }
  return mutex;
}

int MutexWait(MutexHandle handle) {
  if (handle == nullptr) return 3;
  int result = pthread_mutex_lock(AsMutex(handle));
  if (result == 0) return 0;
  if (result == EOWNERDEAD) {
    // Owned now, but its previous owner died holding it.
    pthread_mutex_consistent(AsMutex(handle));
  }
  return 1;
}

int MutexRelease(MutexHandle handle) {
  if (handle == nullptr) return 3;
  return pthread_mutex_unlock(AsMutex(handle)) == 0 ? 0 : 1;
}

int MutexClose(MutexHandle* handle) {
  if (handle == nullptr || *handle == nullptr) return 3;
  pthread_mutex_t* mutex = AsMutex(*handle);
  // Another thread holding it is still going to release it: refuse rather than free it under
  // that thread.
  int probe = pthread_mutex_trylock(mutex);
  if (probe == EBUSY) return 1;
  if (probe == EOWNERDEAD) pthread_mutex_consistent(mutex);
  if (probe == 0 || probe == EOWNERDEAD) pthread_mutex_unlock(mutex);
  if (pthread_mutex_destroy(mutex) != 0) return 1;
  delete mutex;
  *handle = nullptr;
  return 0;
}
