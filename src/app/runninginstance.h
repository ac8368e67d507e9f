#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QLocalServer;
class QLocalSocket;

// How a later start reaches the program already running on the same user
// folder: the running one listens on a local socket in the user's private
// channel folder and takes messages only from processes of its own user; a
// later start sends a job file to open, or asks the window to come forward,
// and ends. What arrives before anyone takes it waits, so a job handed over
// while the start still shows a box is opened once the window is there.
class RunningInstance : public QObject
{
    Q_OBJECT
public:
    // folder: the user folder the instance runs on.
    explicit RunningInstance(const QString& folder, QObject* parent = nullptr);
    ~RunningInstance() override;

    // Starts listening; false where the socket cannot be made (a later start
    // then only says that Zemlar is running).
    bool listen();

    // A job file to open, or, with an empty path, the window to come forward.
    using Receiver = std::function<void(const QString& jobFile)>;
    // From now on every request goes to receiver, those waiting first.
    void deliverTo(Receiver receiver);

    // From a later start: hands path (empty: only "come forward") to the
    // instance running on folder and waits until it has taken it. False when
    // none of this user's took it.
    static bool handOver(const QString& folder, const QString& path, int timeoutMs = 5000);

private:
    void takeConnection();
    void take(const QString& jobFile);

    QString m_path;
    QLocalServer* m_server = nullptr;
    Receiver m_receiver;
    QStringList m_waiting;
};

// The user id of the process at the other end of a local socket; -1 where it
// cannot be told.
long long peerUserId(const QLocalSocket& socket);
