// The game executable. Headless by default.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("usage: quorim_racer [--help]\n");
            return 0;
        }
    }
    std::printf("quorim_racer: start-up\n");
    return 0;
}
