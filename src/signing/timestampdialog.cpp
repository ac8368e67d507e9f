#include "timestampdialog.h"

#include "dialogs.h"
#include "ui_timestampdialog.h"
#include "ui_timestamppassworddialog.h"

#include <QPushButton>

TimeStampDialog::TimeStampDialog(Dialogs& dialogs, const TimeStampAccount& current, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TimeStampDialog>()), m_dialogs(dialogs)
{
    m_ui->setupUi(this);
    m_ui->ButtonBox->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Storno"));
    connect(m_ui->ButtonBox, &QDialogButtonBox::accepted, this, &TimeStampDialog::accept);
    connect(m_ui->ButtonBox, &QDialogButtonBox::rejected, this, &TimeStampDialog::reject);
    connect(m_ui->BitBezRazitka, &QPushButton::clicked, this, &TimeStampDialog::clearAccount);
    connect(m_ui->EditAdresa, &QLineEdit::editingFinished, this,
            &TimeStampDialog::splitTypedAddress);

    m_ui->EditAdresa->setText(current.address);
    m_ui->EditUzivatel->setText(current.user);
    // The stored password is never shown, not even as dots.
    if (!current.user.isEmpty())
        m_ui->EditHeslo->setPlaceholderText(QStringLiteral("beze změny"));
    m_ui->EditAdresa->setFocus();
}

TimeStampDialog::~TimeStampDialog() = default;

TimeStampAccount TimeStampDialog::account() const
{
    TimeStampAccount account;
    account.address = m_ui->EditAdresa->text().trimmed();
    if (!account.address.isEmpty())
        account.user = m_ui->EditUzivatel->text().trimmed();
    return account;
}

QString TimeStampDialog::takePassword()
{
    const QString password = m_ui->EditHeslo->text();
    m_ui->EditHeslo->clear();
    return password;
}

void TimeStampDialog::accept()
{
    splitTypedAddress();
    const QString address = m_ui->EditAdresa->text().trimmed();
    if (!address.isEmpty() && !isWebAddress(QUrl(address, QUrl::StrictMode))) {
        m_dialogs.warning(
            QStringLiteral("Adresa serveru časových razítek „%1“ není adresa http ani https.")
                .arg(displayAddress(address)));
        m_ui->EditAdresa->setFocus();
        return;
    }
    QDialog::accept();
}

void TimeStampDialog::splitTypedAddress()
{
    const SplitAddress typed = splitAddress(m_ui->EditAdresa->text());
    if (typed.user.isEmpty() && typed.password.isEmpty())
        return;
    m_ui->EditAdresa->setText(typed.address);
    m_ui->EditUzivatel->setText(typed.user);
    m_ui->EditHeslo->setText(typed.password);
}

void TimeStampDialog::clearAccount()
{
    m_ui->EditAdresa->clear();
    m_ui->EditUzivatel->clear();
    m_ui->EditHeslo->clear();
    m_cleared = true;
    QDialog::accept();
}

TimeStampPasswordDialog::TimeStampPasswordDialog(const QString& address, const QString& user,
                                                 bool keyring, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::TimeStampPasswordDialog>())
{
    m_ui->setupUi(this);
    m_ui->ButtonBox->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Storno"));
    connect(m_ui->ButtonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->ButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_ui->LabelUcet->setText(QStringLiteral("Heslo uživatele „%1“ na serveru časových razítek %2:")
                                 .arg(user, displayAddress(address)));
    m_ui->LabelKlicenka->setText(
        keyring ? QStringLiteral("Heslo se uloží do klíčenky systému.")
                : QStringLiteral("Klíčenka systému není dostupná: Zemlar si heslo pamatuje, jen "
                                 "dokud neskončí."));
    m_ui->EditHeslo->setFocus();
}

TimeStampPasswordDialog::~TimeStampPasswordDialog() = default;

QString TimeStampPasswordDialog::takePassword()
{
    const QString password = m_ui->EditHeslo->text();
    m_ui->EditHeslo->clear();
    return password;
}
