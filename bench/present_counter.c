/* Counts the frames a program presents: loaded with LD_PRELOAD, it wraps SDL_GL_SwapWindow and
 * keeps the count in the first 8 bytes of the file PRESENT_COUNTER_FILE (made if missing), mapped
 * into memory, so that counting costs no system call and another process reads the count at any
 * moment (bench/resting-window). Without that variable it counts nothing and only passes on. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

typedef void (*SwapFn)(void*);

static volatile uint64_t* Counter(void) {
    static volatile uint64_t* counter = NULL;
    static int tried = 0;
    if (tried) return counter;
    tried = 1;
    const char* path = getenv("PRESENT_COUNTER_FILE");
    if (!path || !*path) return NULL;
    int fd = open(path, O_RDWR | O_CREAT, 0644);
    if (fd < 0) return NULL;
    if (ftruncate(fd, 8) == 0) {
        void* p = mmap(NULL, 8, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (p != MAP_FAILED) counter = (volatile uint64_t*)p;
    }
    close(fd);
    return counter;
}

void SDL_GL_SwapWindow(void* window) {
    static SwapFn next = NULL;
    if (!next) next = (SwapFn)dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    volatile uint64_t* counter = Counter();
    if (counter) __atomic_add_fetch(counter, 1, __ATOMIC_RELAXED);
    if (next) next(window);
}
