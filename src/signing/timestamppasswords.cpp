#include "timestamppasswords.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QTimer>

const QString TimeStampPasswords::service = QStringLiteral("Zemlar");

namespace {

struct JobResult
{
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    QString text; // a read job's password
};

// Starts the job and waits for it, a short time at the most. A job that does
// not finish in time deletes itself whenever it does; nothing here hears of it.
JobResult run(QKeychain::Job* job, std::chrono::milliseconds timeout)
{
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    JobResult result;
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* done) {
        result.finished = true;
        result.error = done->error();
        if (const auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done))
            result.text = read->textData();
        loop.quit();
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    job->start();
    limit.start(timeout);
    // No clicks meanwhile: the command that waits is not started twice.
    if (!result.finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return result;
}

void wipe(QString& secret)
{
    secret.fill(QChar(u'\0'));
    secret.clear();
}

} // namespace

QString TimeStampPasswords::keyOf(const QString& address, const QString& user)
{
    return user + u'@' + address;
}

TimeStampPasswords::~TimeStampPasswords()
{
    for (QString& password : m_thisRun)
        wipe(password);
}

TimeStampPasswords::Lookup TimeStampPasswords::find(const QString& address, const QString& user)
{
    const QString key = keyOf(address, user);
    if (const auto kept = m_thisRun.constFind(key); kept != m_thisRun.constEnd())
        return {*kept, false};
    auto* job = new QKeychain::ReadPasswordJob(service);
    job->setKey(key);
    JobResult read = run(job, m_timeout);
    if (!read.finished)
        return {};
    if (read.error == QKeychain::NoError)
        return {std::exchange(read.text, QString()), true};
    return {std::nullopt, read.error == QKeychain::EntryNotFound};
}

bool TimeStampPasswords::store(const QString& address, const QString& user, const QString& password)
{
    auto* job = new QKeychain::WritePasswordJob(service);
    job->setKey(keyOf(address, user));
    job->setTextData(password);
    const JobResult written = run(job, m_timeout);
    if (written.finished && written.error == QKeychain::NoError) {
        forgetForThisRun(address, user);
        return true;
    }
    keepForThisRun(address, user, password);
    return false;
}

void TimeStampPasswords::keepForThisRun(const QString& address, const QString& user,
                                        const QString& password)
{
    m_thisRun.insert(keyOf(address, user), password);
}

void TimeStampPasswords::forgetForThisRun(const QString& address, const QString& user)
{
    if (auto kept = m_thisRun.find(keyOf(address, user)); kept != m_thisRun.end()) {
        wipe(*kept);
        m_thisRun.erase(kept);
    }
}

void TimeStampPasswords::remove(const QString& address, const QString& user)
{
    forgetForThisRun(address, user);
    auto* job = new QKeychain::DeletePasswordJob(service);
    job->setKey(keyOf(address, user));
    run(job, m_timeout);
}
