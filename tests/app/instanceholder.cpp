// Plays another start of the program for tst_singleinstance.
//   instanceholder FOLDER: holds the one-instance lock of a user folder, as a
//     running program does: prints "held" or "refused", then keeps the lock
//     until its input ends or it is killed.
//   instanceholder --send SOCKET LINE: sends LINE to a running program's
//     socket as a later start does; prints "taken" when it answered, else
//     "refused".
#include "singleinstance.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <QString>
#include <cstdio>
#include <cstring>

namespace {

bool send(const QString& socketPath, const QByteArray& line)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(5000))
        return false;
    socket.write(line + '\n');
    if (!socket.waitForBytesWritten(5000))
        return false;
    while (socket.bytesAvailable() < 3) {
        if (!socket.waitForReadyRead(5000))
            return false;
    }
    return socket.read(3) == "ok\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--send") == 0) {
        QCoreApplication app(argc, argv);
        std::puts(send(QString::fromLocal8Bit(argv[2]), argv[3]) ? "taken" : "refused");
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: instanceholder FOLDER | --send SOCKET LINE\n");
        return 2;
    }
    SingleInstance instance(QString::fromLocal8Bit(argv[1]));
    std::puts(instance.acquire() ? "held" : "refused");
    std::fflush(stdout);
    while (std::fgetc(stdin) != EOF) {
    }
    return 0;
}
