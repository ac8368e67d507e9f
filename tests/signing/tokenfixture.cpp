/*
 * Builds private SoftHSM2 tokens for signing tests by driving the softhsm2-util and pkcs11-tool
 * commands. The constructor saves the current SOFTHSM2_CONF, writes a configuration whose token
 * folder lies in the temporary folder and points the variable at it; the destructor puts the old
 * value back. Every token change goes through run(), which refuses to start once m_error is set,
 * so the error kept is the first one. write() is the common pkcs11-tool call behind addSigner,
 * addKey and addCaCertificate, and the token they name must first have been made by addToken.
 */
#include "tokenfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <openssl/pem.h>
#include <openssl/x509.h>

namespace {

constexpr char confVariable[] = "SOFTHSM2_CONF";
// The SO PIN only initialises tokens; no test needs to know it.
const QString soPin = QStringLiteral("87654321");

// Looks the tool up on PATH; the result is empty when it is not found.
QString tool(const char* name)
{
    return QStandardPaths::findExecutable(QLatin1String(name));
}

// pkcs11-tool reads certificates as DER; TestCertificates writes the root as PEM.
QByteArray derFromPem(const QString& pemFile)
{
    QFile file(pemFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray pem = file.readAll();
    BIO* bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    // Only the first certificate in the file is read. An unreadable file, bad PEM or failed
    // encoding all give an empty array.
    X509* certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    if (!certificate)
        return {};
    unsigned char* der = nullptr;
    const int size = i2d_X509(certificate, &der);
    X509_free(certificate);
    const QByteArray bytes =
        size > 0 ? QByteArray(reinterpret_cast<char*>(der), size) : QByteArray();
    OPENSSL_free(der);
    return bytes;
}

} // namespace

QString SoftHsmToken::modulePath()
{
    // The first existing path wins; the result is empty when none exists.
    const QStringList candidates = {
        QStringLiteral("/usr/lib/x86_64-linux-gnu/softhsm/libsofthsm2.so"),
        QStringLiteral("/usr/lib/aarch64-linux-gnu/softhsm/libsofthsm2.so"),
        QStringLiteral("/usr/lib/softhsm/libsofthsm2.so"),
        QStringLiteral("/usr/local/lib/softhsm/libsofthsm2.so"),
    };
    for (const QString& candidate : candidates)
        if (QFileInfo::exists(candidate))
            return candidate;
    return {};
}

QString SoftHsmToken::missing()
{
    QStringList absent;
    if (tool("softhsm2-util").isEmpty())
        absent << QStringLiteral("softhsm2-util (package softhsm2)");
    if (tool("pkcs11-tool").isEmpty())
        absent << QStringLiteral("pkcs11-tool (package opensc)");
    if (modulePath().isEmpty())
        absent << QStringLiteral("libsofthsm2.so (package softhsm2)");
    // For example, "missing: pkcs11-tool (package opensc)" when only that tool is absent.
    return absent.isEmpty() ? QString() : QStringLiteral("missing: ") + absent.join(u", ");
}

SoftHsmToken::SoftHsmToken()
{
    // qgetenv alone cannot tell set-but-empty from unset, so both facts are kept.
    m_hadConf = qEnvironmentVariableIsSet(confVariable);
    // Recorded before any failure can return, so the destructor restores the variable in every
    // case.
    m_previousConf = qgetenv(confVariable);
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    const QString conf = m_dir.filePath(QStringLiteral("softhsm2.conf"));
    QFile file(conf);
    // The token folder is made before the configuration names it; a failed write returns -1.
    if (!QDir().mkpath(tokenFolder()) || !file.open(QIODevice::WriteOnly) ||
        file.write(QStringLiteral("directories.tokendir = %1\n"
                                  "objectstore.backend = file\n"
                                  "log.level = ERROR\n")
                       .arg(tokenFolder())
                       .toUtf8()) < 0) {
        m_error = QStringLiteral("the SoftHSM2 configuration could not be written");
        return;
    }
    // The path is stored encoded as a local file name.
    qputenv(confVariable, QFile::encodeName(conf));
}

SoftHsmToken::~SoftHsmToken()
{
    // A variable that was unset before is unset again.
    if (m_hadConf)
        qputenv(confVariable, m_previousConf);
    else
        qunsetenv(confVariable);
}

bool SoftHsmToken::run(const QString& program, const QStringList& arguments)
{
    // After the first failure nothing more runs, so m_error keeps that failure.
    if (!isValid())
        return false;
    QProcess process;
    // The program is resolved on PATH; its name must be Latin-1.
    process.setProgram(tool(program.toLatin1().constData()));
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    // Failure covers a time-out after 60 seconds, a crash and a non-zero exit code.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        // The tool's command line, with the PINs hidden even in a failing test's output.
        QStringList shown = arguments;
        // The bound i + 1 < size means a flag in last place has no value to hide. For example,
        // "--pin 1234" is shown as "--pin ***".
        for (int i = 0; i + 1 < shown.size(); ++i)
            if (shown[i] == u"--pin" || shown[i] == u"--so-pin")
                shown[i + 1] = QStringLiteral("***");
        m_error = QStringLiteral("%1 %2 failed: %3")
                      .arg(program, shown.join(u' '),
                           QString::fromLocal8Bit(process.readAll()).trimmed());
        return false;
    }
    return true;
}

bool SoftHsmToken::write(const QString& label, const QString& pin, const QString& file,
                         const char* type, const QString& id, const QString& name,
                         bool alwaysAuthenticate)
{
    // Logs in with the user PIN and stores the file as one object of the given type, under CKA_ID
    // id and label name.
    QStringList arguments{QStringLiteral("--module"),
                          modulePath(),
                          QStringLiteral("--token-label"),
                          label,
                          QStringLiteral("--login"),
                          QStringLiteral("--pin"),
                          pin,
                          QStringLiteral("--write-object"),
                          file,
                          QStringLiteral("--type"),
                          QLatin1String(type),
                          QStringLiteral("--id"),
                          id,
                          QStringLiteral("--label"),
                          name};
    if (alwaysAuthenticate)
        arguments << QStringLiteral("--always-auth");
    return run(QStringLiteral("pkcs11-tool"), arguments);
}

bool SoftHsmToken::addToken(const QString& label, const QString& pin)
{
    // --free takes the first free slot; the fixed SO PIN is passed only here.
    return run(QStringLiteral("softhsm2-util"),
               {QStringLiteral("--init-token"), QStringLiteral("--free"), QStringLiteral("--label"),
                label, QStringLiteral("--pin"), pin, QStringLiteral("--so-pin"), soPin});
}

bool SoftHsmToken::addSigner(const QString& label, const QString& pin,
                             const TestCertificates::Signer& signer, const QString& id,
                             const QString& name, bool withKey, bool alwaysAuthenticate)
{
    // The key goes first and the certificate second, under the same id. Without withKey only the
    // certificate is written, and alwaysAuthenticate applies to the key alone.
    return (!withKey ||
            write(label, pin, signer.keyDer, "privkey", id, name, alwaysAuthenticate)) &&
           write(label, pin, signer.certificateDer, "cert", id, name);
}

bool SoftHsmToken::addKey(const QString& label, const QString& pin,
                          const TestCertificates::Signer& signer, const QString& id,
                          const QString& name)
{
    return write(label, pin, signer.keyDer, "privkey", id, name);
}

bool SoftHsmToken::addCaCertificate(const QString& label, const QString& pin,
                                    const QString& pemFile, const QString& id, const QString& name)
{
    const QByteArray der = derFromPem(pemFile);
    // The DER copy is named after name in the temporary folder, so two CA certificates need
    // different names.
    const QString derFile = m_dir.filePath(name + QStringLiteral(".der"));
    QFile file(derFile);
    // An empty result covers an unreadable or unparsable PEM file.
    if (der.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(der) != der.size()) {
        m_error = QStringLiteral("the CA certificate %1 could not be converted").arg(pemFile);
        return false;
    }
    file.close();
    return write(label, pin, derFile, "cert", id, name);
}

bool SoftHsmToken::removeToken(const QString& label)
{
    // Deletes the token with that label together with its objects.
    return run(QStringLiteral("softhsm2-util"),
               {QStringLiteral("--delete-token"), QStringLiteral("--token"), label});
}
