/*
 * Runs a private D-Bus session bus and gnome-keyring-daemon's Secret Service for the signing
 * tests, all inside a temporary folder. The constructor does its work in a fixed order: it checks
 * the programs, writes the bus configuration, starts dbus-daemon and reads its address, and
 * exports that address into this process. It then starts the keyring daemon with its home and XDG
 * folders inside the temporary folder, feeds it the password and polls the bus until the Secret
 * Service name has an owner. The first failing step stops the constructor and leaves its reason in
 * m_problem. lookUp reads entries back through secret-tool on the same bus, and the destructor
 * stops both daemons.
 */
#include "keyringfixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

namespace {

// A session bus that only carries messages: it starts no service itself,
// so nothing but the daemon started here can own the Secret Service's name.
const char busConfiguration[] = R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=@BUS@</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// Written to the daemon's standard input, which creates and unlocks the login keyring of this
// private keyring only.
const char keyringPassword[] = "klicenka-testu";

} // namespace

QString PrivateKeyring::missing()
{
    // Each of the four programs not found on PATH is added here. For example, if only secret-tool
    // is missing, the result is "secret-tool not installed (packages dbus, gnome-keyring,
    // libsecret-tools)".
    QStringList absent;
    for (const QString& program :
         {QStringLiteral("dbus-daemon"), QStringLiteral("dbus-send"),
          QStringLiteral("gnome-keyring-daemon"), QStringLiteral("secret-tool")})
        if (QStandardPaths::findExecutable(program).isEmpty())
            absent << program;
    return absent.isEmpty() ? QString()
                            : absent.join(QStringLiteral(", ")) +
                                  QStringLiteral(" not installed (packages dbus, gnome-keyring, "
                                                 "libsecret-tools)");
}

PrivateKeyring::PrivateKeyring()
{
    // With a program missing, nothing is started, and the destructor later finds both processes
    // not running.
    m_problem = missing();
    if (!m_problem.isEmpty())
        return;
    // QTemporaryDir removes the folder, and the sockets and keyring files in it, when the object
    // goes.
    const QString folder = m_folder.path();
    for (const char* sub : {"data", "config", "run"})
        QDir(folder).mkpath(QString::fromLatin1(sub));
    // The XDG base directory rules want a runtime folder that only its owner can use.
    QFile::setPermissions(folder + QStringLiteral("/run"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString socket = folder + QStringLiteral("/bus");
    QFile config(folder + QStringLiteral("/bus.conf"));
    if (!config.open(QIODevice::WriteOnly) ||
        config.write(QByteArray(busConfiguration).replace("@BUS@", socket.toUtf8())) < 0) {
        m_problem = config.errorString();
        return;
    }
    config.close();

    // Standard error goes to the test's own output, while standard output stays readable for the
    // address.
    m_bus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // --nofork keeps the daemon a child that terminate() can reach, and --print-address=1 writes
    // the bus address to standard output.
    m_bus.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                 QStringLiteral("--print-address=1")});
    // The wait is up to 10 s for the start, then up to 10 s more for the first output, which is
    // the address line.
    if (!m_bus.waitForStarted(10000) || !m_bus.waitForReadyRead(10000)) {
        m_problem = QStringLiteral("dbus-daemon did not start: ") + m_bus.errorString();
        return;
    }
    m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
    // Later D-Bus connections made by this process, through the environment variable, reach this
    // bus and not the user's.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());

    // The daemon keeps its files here, never in the user's home.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    // HOME is set as well, so nothing the daemon derives from the home folder lands in the user's.
    environment.insert(QStringLiteral("HOME"), folder);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), folder + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder + QStringLiteral("/run"));
    m_keyring.setProcessEnvironment(environment);
    m_keyring.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // --unlock makes the daemon read the password from standard input, --components=secrets starts
    // only the Secret Service, and --foreground keeps it a child of this process.
    m_keyring.start(QStringLiteral("gnome-keyring-daemon"),
                    {QStringLiteral("--unlock"), QStringLiteral("--components=secrets"),
                     QStringLiteral("--foreground")});
    if (!m_keyring.waitForStarted(10000)) {
        m_problem =
            QStringLiteral("gnome-keyring-daemon did not start: ") + m_keyring.errorString();
        return;
    }
    // The login keyring's password, then the end of the input.
    m_keyring.write(keyringPassword);
    m_keyring.waitForBytesWritten(10000);
    m_keyring.closeWriteChannel();
    // The process having started does not mean it owns the service name yet, so the name is
    // polled.
    if (!waitForService())
        m_problem = QStringLiteral("gnome-keyring-daemon did not offer the Secret Service on "
                                   "the test's bus within 10 s");
}

PrivateKeyring::~PrivateKeyring()
{
    // The keyring stops before the bus it is connected to. Each process gets SIGTERM and 5 s, then
    // is killed and given another 5 s.
    for (QProcess* process : {&m_keyring, &m_bus}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(5000)) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
}

bool PrivateKeyring::waitForService()
{
    // Asks the bus daemon itself whether org.freedesktop.secrets has an owner, about every 50 ms,
    // until the reply says "boolean true" (true), the keyring daemon has exited (false) or 10 s
    // pass (false). Each dbus-send gets at most 5 s of that time.
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        QProcess ask;
        ask.start(QStringLiteral("dbus-send"),
                  {QStringLiteral("--bus=") + m_address, QStringLiteral("--print-reply"),
                   QStringLiteral("--dest=org.freedesktop.DBus"),
                   QStringLiteral("/org/freedesktop/DBus"),
                   QStringLiteral("org.freedesktop.DBus.NameHasOwner"),
                   QStringLiteral("string:org.freedesktop.secrets")});
        ask.waitForFinished(5000);
        if (ask.readAllStandardOutput().contains("boolean true"))
            return true;
        // An exited daemon, for example one that failed to unlock, will never own the name, so
        // there is no point waiting out the deadline.
        if (m_keyring.state() == QProcess::NotRunning)
            return false;
        QThread::msleep(50);
    }
    return false;
}

QString PrivateKeyring::lookUp(const QStringList& attributes) const
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    tool.setProcessEnvironment(environment);
    // The attributes follow "lookup" in pairs. For example, {"name", "x"} runs "secret-tool lookup
    // name x". The result is empty when nothing matches or the tool fails.
    tool.start(QStringLiteral("secret-tool"), QStringList{QStringLiteral("lookup")} + attributes);
    tool.waitForFinished(10000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

void withoutKeyring()
{
    // No socket exists at this path, so every connection to the session bus fails.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zemlar-test-bus");
}
