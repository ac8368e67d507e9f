#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// How a second start hands its job file to the program already running on
// the same user folder: the running one listens on a local socket that only
// its user can reach, the second start sends the file's path and ends.
class RunningInstance : public QObject
{
    Q_OBJECT
public:
    // folder: the user folder the instance runs on.
    explicit RunningInstance(const QString& folder, QObject* parent = nullptr);
    ~RunningInstance() override;

    // Starts listening; false where the socket cannot be made (a second start
    // then only says that Zemlar is running).
    bool listen();

    // From a second start: hands path to the instance running on folder and
    // waits until it has taken it. False when none took it.
    static bool handOver(const QString& folder, const QString& path, int timeoutMs = 5000);

    static QString socketPath(const QString& folder);

signals:
    // A second start handed over this job file.
    void jobFileHanded(const QString& path);

private:
    void takeConnection();

    QString m_path;
    QLocalServer* m_server = nullptr;
};
