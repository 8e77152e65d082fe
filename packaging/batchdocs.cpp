// Writes tussle-batch's manual page, its manual in Markdown and its bash
// completion.
// Usage: batchdocs MANUAL.md.in VERSION DATE OUT.1 OUT.bash OUT.md
#include <cstdio>
#include <fstream>
#include <iterator>

#include "packaging/batchdocs.h"

namespace {

bool write(const char* file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    // Closing flushes the buffer, so a write that fails only then still shows in the stream's
    // state tested next.
    out.close();
    if (out) return true;
    std::fprintf(stderr, "batchdocs: cannot write %s\n", file);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fputs("usage: batchdocs MANUAL.md.in VERSION DATE OUT.1 OUT.bash OUT.md\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    // The iterators read the buffer directly and leave the stream's state alone, so the test below
    // reports a file that could not be opened.
    const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in) {
        std::fprintf(stderr, "batchdocs: cannot read %s\n", argv[1]);
        return 1;
    }
    const auto flags = tussle::packaging::everyflag();
    // The outputs are written in order and the first failure skips the rest, leaving those already
    // written in place.
    const bool ok = write(argv[4], tussle::packaging::manpage(source, flags, argv[2], argv[3])) &&
                    write(argv[5], tussle::packaging::completion(flags)) &&
                    write(argv[6], tussle::packaging::manual(source, flags));
    return ok ? 0 : 1;
}
