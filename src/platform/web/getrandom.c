// getrandom(2), which this emscripten's libc declares and lacks, over its getentropy (the browser's
// crypto.getRandomValues), for the web build only.
#include <errno.h>
#include <sys/random.h>
#include <unistd.h>

ssize_t getrandom(void* buffer, size_t length, unsigned flags) {
    (void)flags;
    size_t done = 0;
    while (done < length) {
        size_t part = length - done < 256 ? length - done : 256;   // getentropy's most at a time
        if (getentropy((char*)buffer + done, part) != 0) return done ? (ssize_t)done : -1;
        done += part;
    }
    return (ssize_t)done;
}
