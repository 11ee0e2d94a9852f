#include <cstdio>
int main() {
    std::puts("Wordnest " WORDNEST_VERSION);
    return 0;
}
