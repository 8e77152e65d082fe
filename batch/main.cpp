#include <iostream>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "batch/interrupt.h"
#include "batch/progress.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    tussle::batch::installinterrupthandler();
    const std::vector<std::string> args(argv + 1, argv + argc);
    return tussle::batch::runmain(args, std::cout, std::cerr, tussle::batch::stderristerminal());
}
