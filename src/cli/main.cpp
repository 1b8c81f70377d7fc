#include <cstdio>

int main() {
    std::fputs("funktiograph-cli: noch nicht gebaut\n", stderr);
    return 1;
}
