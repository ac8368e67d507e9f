#pragma once

#include "tokensource.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class Dialogs;

namespace Ui {
class SigningDialog;
}

// Which certificate signs: a PKCS#12 file, or a certificate on a token.
struct SigningChoice
{
    enum class Source
    {
        File,
        Token
    };
    Source source = Source::File;
    QString file;           // Source::File
    TokenCertificate token; // Source::Token (module, token serial and ID identify it)
};

// "Podpis": asks where the certificate is and for its password or PIN.
// The password or PIN stays only in its field until taken.
class SigningDialog : public QDialog
{
    Q_OBJECT

public:
    // timeStampServer: shown so the user knows whether a time stamp is added
    // (without user and password: displayAddress()).
    SigningDialog(Dialogs& dialogs, const SigningChoice& remembered, const QString& timeStampServer,
                  QWidget* parent = nullptr);
    ~SigningDialog() override;

    // "Časové razítko…": edits the time-stamp account over this dialog and
    // gives the server to show now. Without it the button is hidden.
    using TimeStampEditor = std::function<QString(QWidget* parent)>;
    void setTimeStampEditor(TimeStampEditor editor);

    // Lists the certificates of the tokens present (or why there are none),
    // selecting the remembered one. Done when the token is chosen as the
    // source, at the latest.
    void listTokenCertificates();

    SigningChoice choice() const;
    // The password or PIN, and the field emptied.
    QString takeSecret();

    void accept() override;

private:
    void pickFile();
    void showSource();
    void editTimeStamp();
    void showTimeStampServer(const QString& server);

    std::unique_ptr<Ui::SigningDialog> m_ui;
    Dialogs& m_dialogs;
    SigningChoice m_remembered;
    QList<TokenCertificate> m_certificates;
    bool m_listed = false;
    TimeStampEditor m_timeStampEditor;
};

// One line of the certificate list: holder, issuer, validity and token.
QString certificateLine(const TokenCertificate& certificate);
