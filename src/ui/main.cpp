#include <cstdio>

int main() {
    std::puts("Velmora: the conversion core is built; there is no window yet.");
    return 0;
}
