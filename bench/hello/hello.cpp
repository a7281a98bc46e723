// The start-up benchmark's baseline: a dynamically linked C++ program that prints one line and
// ends, started the same way as the game (bench_startup reads the line through a pipe).
#include <iostream>

int main() {
    std::cout << "hello: first frame stepped" << std::endl;
    return 0;
}
