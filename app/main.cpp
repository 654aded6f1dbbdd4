#include <cstdio>

int main() {
    std::puts("facepuzzle: the game is not wired yet");
    return 0;
}
