/*
 * Dialog in which the user picks a PKCS#12 file or a token certificate and types its password or
 * PIN. The constructor restores the remembered choice and wires the widgets so that touching
 * either source selects it. Token certificates are listed the first time the token source is
 * chosen, or when the refresh button is pressed. choice() reads the current widgets, takeSecret()
 * hands over the password and clears its field, and accept() keeps the dialog open while the
 * chosen source names nothing.
 */
#include "signingdialog.h"

#include "czechdate.h"
#include "dialogs.h"
#include "signingerror.h"
#include "ui_signingdialog.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>

SigningDialog::SigningDialog(Dialogs& dialogs, const SigningChoice& remembered,
                             const QString& timeStampServer, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::SigningDialog>()), m_dialogs(dialogs),
      m_remembered(remembered)
{
    // Builds the widgets; every later line uses them.
    m_ui->setupUi(this);
    m_ui->ButtonBox->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Podepsat"));
    m_ui->ButtonBox->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Storno"));
    connect(m_ui->ButtonBox, &QDialogButtonBox::accepted, this, &SigningDialog::accept);
    connect(m_ui->ButtonBox, &QDialogButtonBox::rejected, this, &SigningDialog::reject);
    connect(m_ui->BitSoubor, &QPushButton::clicked, this, &SigningDialog::pickFile);
    connect(m_ui->BitObnovit, &QPushButton::clicked, this, &SigningDialog::listTokenCertificates);
    // toggled fires both when the radio is checked and when it is unchecked, so the label follows
    // any switch between the two radios.
    connect(m_ui->RadioSoubor, &QRadioButton::toggled, this, &SigningDialog::showSource);
    // Tokens are looked for only when wanted: loading every module takes a
    // moment, and a reader's driver may wait for its service.
    connect(m_ui->RadioToken, &QRadioButton::toggled, this, [this](bool chosen) {
        // m_listed limits this to the first choice of the token; later listings come only from the
        // refresh button.
        if (chosen && !m_listed)
            listTokenCertificates();
    });
    // Choosing a certificate or typing a file name picks its source.
    connect(m_ui->ComboCertifikat, &QComboBox::activated, this,
            [this] { m_ui->RadioToken->setChecked(true); });
    connect(m_ui->EditSoubor, &QLineEdit::textEdited, this,
            [this] { m_ui->RadioSoubor->setChecked(true); });

    // Runs after the connections above, so checking RadioToken here already triggers listing;
    // setText emits no textEdited, so the source is not changed by it.
    m_ui->EditSoubor->setText(QDir::toNativeSeparators(remembered.file));
    (remembered.source == SigningChoice::Source::Token ? m_ui->RadioToken : m_ui->RadioSoubor)
        ->setChecked(true);
    connect(m_ui->BitRazitko, &QPushButton::clicked, this, &SigningDialog::editTimeStamp);
    // Stays hidden until setTimeStampEditor supplies an editor.
    m_ui->BitRazitko->hide();
    showTimeStampServer(timeStampServer);
    // Called directly in case restoring the radio emitted no toggled signal.
    showSource();
    m_ui->EditHeslo->setFocus();
}

SigningDialog::~SigningDialog() = default;

void SigningDialog::setTimeStampEditor(TimeStampEditor editor)
{
    m_timeStampEditor = std::move(editor);
    // An empty function hides the button again.
    m_ui->BitRazitko->setVisible(bool(m_timeStampEditor));
}

void SigningDialog::editTimeStamp()
{
    // The server the editor returns replaces the label; an empty one shows the text for no time
    // stamp.
    if (m_timeStampEditor)
        showTimeStampServer(m_timeStampEditor(this));
}

void SigningDialog::showTimeStampServer(const QString& server)
{
    m_ui->LabelRazitko->setText(
        server.isEmpty()
            ? QStringLiteral("Bez časového razítka (server časových razítek lze zadat tlačítkem "
                             "„Časové razítko…“).")
            : QStringLiteral("Podpis dostane časové razítko ze serveru %1.").arg(server));
}

void SigningDialog::listTokenCertificates()
{
    // Set first, so the radio handler does not list a second time; the lists are cleared so that a
    // refresh does not add duplicates.
    m_listed = true;
    m_ui->ComboCertifikat->clear();
    m_certificates.clear();
    m_ui->LabelToken->clear();
    try {
        // When this throws, m_certificates stays empty and the error's text is shown instead.
        m_certificates = TokenSource::certificates();
    } catch (const SigningError& error) {
        m_ui->LabelToken->setText(error.message());
    }
    int selected = 0;
    for (int i = 0; i < m_certificates.size(); ++i) {
        const TokenCertificate& certificate = m_certificates[i];
        // Combo index i matches m_certificates index i, which choice() relies on.
        m_ui->ComboCertifikat->addItem(certificateLine(certificate));
        // The whole subject too, for certificates of one holder that differ in it.
        m_ui->ComboCertifikat->setItemData(i, certificate.summary.subject, Qt::ToolTipRole);
        // Module, token serial and ID together identify the remembered certificate; when none
        // matches, the first item stays selected.
        if (certificate.module == m_remembered.token.module &&
            certificate.tokenSerial == m_remembered.token.tokenSerial &&
            certificate.id == m_remembered.token.id)
            selected = i;
    }
    if (!m_certificates.isEmpty())
        m_ui->ComboCertifikat->setCurrentIndex(selected);
    else if (m_ui->LabelToken->text().isEmpty())
        m_ui->LabelToken->setText(QStringLiteral("Na připojených tokenech není žádný certifikát."));
}

SigningChoice SigningDialog::choice() const
{
    SigningChoice choice;
    choice.source =
        m_ui->RadioToken->isChecked() ? SigningChoice::Source::Token : SigningChoice::Source::File;
    choice.file = QDir::fromNativeSeparators(m_ui->EditSoubor->text().trimmed());
    const int index = m_ui->ComboCertifikat->currentIndex();
    // The index is -1 when the combo is empty, and the token is then left as default.
    if (index >= 0 && index < m_certificates.size())
        choice.token = m_certificates[index];
    return choice;
}

QString SigningDialog::takeSecret()
{
    const QString secret = m_ui->EditHeslo->text();
    m_ui->EditHeslo->clear();
    return secret;
}

void SigningDialog::accept()
{
    const SigningChoice chosen = choice();
    // Warns and returns without closing, so the user can correct the choice.
    if (chosen.source == SigningChoice::Source::File && chosen.file.isEmpty()) {
        m_dialogs.warning(QStringLiteral("Vyberte soubor s certifikátem."));
        m_ui->EditSoubor->setFocus();
        return;
    }
    // choice() fills token only from a listed certificate, so an empty module means none was
    // selected; the warning repeats the listing error when there was one.
    if (chosen.source == SigningChoice::Source::Token && chosen.token.module.isEmpty()) {
        m_dialogs.warning(m_ui->LabelToken->text().isEmpty()
                              ? QStringLiteral("Vyberte certifikát na tokenu.")
                              : m_ui->LabelToken->text());
        return;
    }
    QDialog::accept();
}

void SigningDialog::pickFile()
{
    Dialogs::FileRequest request;
    request.title = QStringLiteral("Soubor s certifikátem");
    const QString current = QDir::fromNativeSeparators(m_ui->EditSoubor->text().trimmed());
    // Opens in the current file's folder, or in the home folder when no file is given.
    request.directory = current.isEmpty() ? QDir::homePath() : QFileInfo(current).absolutePath();
    request.fileName = current;
    // The second filter lets files with other extensions be chosen.
    request.filters = {QStringLiteral("*.p12 *.pfx"), QStringLiteral("*")};
    const QString path = m_dialogs.openFileName(request);
    if (path.isEmpty())
        return;
    m_ui->EditSoubor->setText(QDir::toNativeSeparators(path));
    // setText emits no textEdited, so the file source is selected here explicitly.
    m_ui->RadioSoubor->setChecked(true);
    m_ui->EditHeslo->setFocus();
}

void SigningDialog::showSource()
{
    const bool file = m_ui->RadioSoubor->isChecked();
    m_ui->LabelHeslo->setText(file ? QStringLiteral("&Heslo k souboru:")
                                   : QStringLiteral("&PIN tokenu:"));
}

QString certificateLine(const TokenCertificate& certificate)
{
    const CertificateSummary& s = certificate.summary;
    // Both validity dates are shown as local dates in Czech form.
    return QStringLiteral("%1 – vydal %2, platí %3 až %4 (%5)")
        .arg(s.holder, s.issuer, CzechDate::format(s.notBefore.toLocalTime().date()),
             CzechDate::format(s.notAfter.toLocalTime().date()), certificate.tokenLabel);
}
