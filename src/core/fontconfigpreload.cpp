#include "fontconfigpreload.h"

#include <mutex>
#include <thread>

#ifdef ZEMLAR_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace FontConfigPreload {

namespace {

struct Preload
{
    std::mutex mutex;
    std::thread thread;
    // A program that ends before its first font (a second instance, say)
    // still waits for the thread here rather than leave it running.
    ~Preload() { join(); }
    void join()
    {
        const std::lock_guard lock(mutex);
        if (thread.joinable())
            thread.join();
    }
};

Preload& preload()
{
    static Preload instance;
    return instance;
}

} // namespace

void start()
{
#ifdef ZEMLAR_HAVE_FONTCONFIG
    Preload& p = preload();
    const std::lock_guard lock(p.mutex);
    if (!p.thread.joinable())
        // FcInit() is what Qt calls first; it reads the configuration once
        // per process and answers every later call from it.
        p.thread = std::thread([] { FcInit(); });
#endif
}

void finish()
{
    preload().join();
}

} // namespace FontConfigPreload
