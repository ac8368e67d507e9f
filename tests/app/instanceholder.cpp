// Holds the one-instance lock of a user folder for tst_singleinstance, as a
// running program does: prints "held" or "refused", then keeps the lock until
// its input ends or it is killed.
#include "singleinstance.h"

#include <QString>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: instanceholder FOLDER\n");
        return 2;
    }
    SingleInstance instance(QString::fromLocal8Bit(argv[1]));
    std::puts(instance.acquire() ? "held" : "refused");
    std::fflush(stdout);
    while (std::fgetc(stdin) != EOF) {
    }
    return 0;
}
