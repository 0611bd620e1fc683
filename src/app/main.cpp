#include <cstdio>

int main() {
    std::puts("zentle");
    return 0;
}
