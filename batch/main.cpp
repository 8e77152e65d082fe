#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

#include <algorithm>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "batch/batch.h"
#include "batch/interrupt.h"
#include "batch/progress.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
#if defined(M_ARENA_MAX)
    // glibc gives threads up to eight memory arenas per core, each keeping
    // what its threads freed; with --threads far above the cores that grows
    // with the threads, though no more of them run at once than there are cores.
    mallopt(M_ARENA_MAX, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
#endif
    tussle::batch::installinterrupthandler();
    const std::vector<std::string> args(argv + 1, argv + argc);
    return tussle::batch::runmain(args, std::cout, std::cerr, tussle::batch::stderristerminal());
}
