// Writes tussle-batch's manual page and bash completion.
// Usage: batchdocs PAGE.1.in VERSION DATE OUT.1 OUT.bash
#include <cstdio>
#include <fstream>
#include <iterator>

#include "packaging/batchdocs.h"

namespace {

bool write(const char* file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    out.close();
    if (out) return true;
    std::fprintf(stderr, "batchdocs: cannot write %s\n", file);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fputs("usage: batchdocs PAGE.1.in VERSION DATE OUT.1 OUT.bash\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in) {
        std::fprintf(stderr, "batchdocs: cannot read %s\n", argv[1]);
        return 1;
    }
    const auto flags = tussle::packaging::everyflag();
    const bool ok = write(argv[4], tussle::packaging::manpage(page, flags, argv[2], argv[3])) &&
                    write(argv[5], tussle::packaging::completion(flags));
    return ok ? 0 : 1;
}
