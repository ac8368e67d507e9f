#pragma once

#include <QString>
#include <QTemporaryDir>

// A small certificate authority made by one test with OpenSSL: a root, and
// signer certificates it issues, each as PEM key, PEM and DER certificate
// and PKCS#12 file in a temporary folder. Nothing is kept after the test.
class TestCertificates
{
public:
    struct Signer
    {
        QString key;            // PEM private key (PKCS#8, unencrypted)
        QString certificate;    // PEM certificate
        QString certificateDer; // the same, DER
        QString keyDer;         // the key, DER (PKCS#8), as token tools import it
        QString p12;            // PKCS#12 with key, certificate and the root
        QString password;       // the PKCS#12 file's password
        bool isValid() const { return !p12.isEmpty(); }
    };
    // The extended key usage a time-stamp server's certificate may carry.
    enum class TimeStamping
    {
        None,        // no extended key usage at all
        Critical,    // timeStamping, critical, as RFC 3161 wants
        NotCritical, // timeStamping, not marked critical
        OtherPurpose // a critical extended key usage without timeStamping (code signing)
    };
    struct Options
    {
        // Subject entries, in order: short name (CN, O, title, ...) and UTF-8 value.
        QList<QPair<QString, QString>> subject{
            {QStringLiteral("CN"), QStringLiteral("Jan Zeměměřič")}};
        QString password = QStringLiteral("heslo-1234");
        int validFromDays = -1; // relative to now
        int validToDays = 365;
        // X.509 key usage bits; 0: no key usage extension at all.
        int keyUsage = 0x80 | 0x40; // digitalSignature | nonRepudiation
        bool ellipticCurve = false; // P-256 instead of RSA 2048
        bool withKey = true;        // false: the PKCS#12 file holds only the certificate
        TimeStamping timeStamping = TimeStamping::None;
        bool qualified = false; // a qcStatements extension with QcCompliance
    };

    TestCertificates();
    ~TestCertificates();
    bool isValid() const { return m_error.isEmpty(); }
    const QString& error() const { return m_error; }

    QString folder() const { return m_dir.path(); }
    // The root's certificate, PEM.
    QString rootCertificate() const { return m_dir.filePath(QStringLiteral("root.pem")); }

    // Issues a signer certificate; the files are named after name. An invalid
    // signer on failure, see error().
    Signer issue(const QString& name, const Options& options);
    Signer issue(const QString& name) { return issue(name, Options()); }

private:
    struct Root;
    QTemporaryDir m_dir;
    QString m_error;
    Root* m_root = nullptr;
};
