// Preloaded into a program under test (LD_PRELOAD): the first temporary it
// makes whose file name begins with $MORVA_HOLD_NAME (the save of a file),
// it first writes a line to the FIFO $MORVA_HOLD_READY and waits for a line
// on the FIFO $MORVA_HOLD_GO. Another process, the test, acts in between.
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace {
bool g_held = false;

void holdFor(const char *name)
{
    const char *prefix = getenv("MORVA_HOLD_NAME");
    const char *slash = strrchr(name, '/');
    const char *fileName = slash ? slash + 1 : name;
    if (g_held || !prefix || strncmp(fileName, prefix, strlen(prefix)) != 0)
        return;
    g_held = true;
    char byte = '\n';
    const int ready = open(getenv("MORVA_HOLD_READY"), O_WRONLY | O_CLOEXEC);
    if (ready >= 0) {
        (void)!write(ready, &byte, 1);
        close(ready);
    }
    const int go = open(getenv("MORVA_HOLD_GO"), O_RDONLY | O_CLOEXEC);
    if (go >= 0) {
        (void)!read(go, &byte, 1);
        close(go);
    }
}

using MakeTemporary = int (*)(char *, int);
int madeBy(const char *symbol, char *name, int flags)
{
    holdFor(name);
    return reinterpret_cast<MakeTemporary>(dlsym(RTLD_NEXT, symbol))(name, flags);
}
} // namespace

extern "C" int mkostemp(char *name, int flags) { return madeBy("mkostemp", name, flags); }
extern "C" int mkostemp64(char *name, int flags) { return madeBy("mkostemp64", name, flags); }
