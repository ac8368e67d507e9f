#pragma once

#include "timestampaccount.h"

#include <QDialog>
#include <QString>
#include <memory>

class Dialogs;

namespace Ui {
class TimeStampDialog;
class TimeStampPasswordDialog;
} // namespace Ui

// "Časové razítko": the time-stamp server's address and the account on it.
// An address typed with a user and password in it is split into the fields.
// The password stays only in its field until taken; an empty field keeps the
// password stored before.
class TimeStampDialog : public QDialog
{
    Q_OBJECT

public:
    TimeStampDialog(Dialogs& dialogs, const TimeStampAccount& current, QWidget* parent = nullptr);
    ~TimeStampDialog() override;

    // The address and user name as set; an empty address: no time stamp.
    TimeStampAccount account() const;
    // The password typed, and the field emptied.
    QString takePassword();
    // "Bez časového razítka" closed the dialog: the account is to be forgotten.
    bool cleared() const { return m_cleared; }

    void accept() override;

private:
    // Moves "user:password@" out of the address into their fields.
    void splitTypedAddress();
    void clearAccount();

    std::unique_ptr<Ui::TimeStampDialog> m_ui;
    Dialogs& m_dialogs;
    bool m_cleared = false;
};

// "Heslo k časovému razítku": the account's password, asked when neither the
// keyring nor this run knows it.
class TimeStampPasswordDialog : public QDialog
{
    Q_OBJECT

public:
    // keyring: whether the keyring answered, so the password will be kept there.
    TimeStampPasswordDialog(const QString& address, const QString& user, bool keyring,
                            QWidget* parent = nullptr);
    ~TimeStampPasswordDialog() override;

    // The password typed, and the field emptied.
    QString takePassword();

private:
    std::unique_ptr<Ui::TimeStampPasswordDialog> m_ui;
};
