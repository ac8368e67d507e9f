#pragma once

#include "testcertificates.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// SoftHSM2 tokens made by one test: a configuration and a token folder of
// its own in a temporary folder, made current for this process through
// SOFTHSM2_CONF. Without any addToken() it is a module with no token in it.
// Tokens are filled with softhsm2-util and OpenSC's pkcs11-tool, as a user
// would fill a real one. SoftHSM2 counts wrong PINs but never locks a token,
// so a locked token cannot be made here.
class SoftHsmToken
{
public:
    // Why tokens cannot be made on this computer; empty when they can.
    static QString missing();
    // SoftHSM2's PKCS#11 module.
    static QString modulePath();

    SoftHsmToken();
    // Restores SOFTHSM2_CONF as it was.
    ~SoftHsmToken();
    SoftHsmToken(const SoftHsmToken&) = delete;
    SoftHsmToken& operator=(const SoftHsmToken&) = delete;

    bool isValid() const { return m_error.isEmpty(); }
    // What went wrong first, with the tool's own output.
    const QString& error() const { return m_error; }
    QString tokenFolder() const { return m_dir.filePath(QStringLiteral("tokens")); }

    // A new, empty token with that label and user PIN.
    bool addToken(const QString& label, const QString& pin);
    // The signer's certificate, and its private key when withKey, under the
    // CKA_ID id (hex), both named name. alwaysAuthenticate: the key wants the
    // PIN again at every signature, as on many qualified signature cards.
    bool addSigner(const QString& label, const QString& pin, const TestCertificates::Signer& signer,
                   const QString& id, const QString& name, bool withKey = true,
                   bool alwaysAuthenticate = false);
    // Only the private key of signer, under id: a key paired to its
    // certificate by the public key alone.
    bool addKey(const QString& label, const QString& pin, const TestCertificates::Signer& signer,
                const QString& id, const QString& name);
    // A CA's certificate (PEM, as TestCertificates writes it) under id.
    bool addCaCertificate(const QString& label, const QString& pin, const QString& pemFile,
                          const QString& id, const QString& name);
    // Removes the token, as pulling it out of the computer would.
    bool removeToken(const QString& label);

private:
    bool run(const QString& program, const QStringList& arguments);
    bool write(const QString& label, const QString& pin, const QString& file, const char* type,
               const QString& id, const QString& name, bool alwaysAuthenticate = false);

    QTemporaryDir m_dir;
    QString m_error;
    QByteArray m_previousConf;
    bool m_hadConf = false;
};
