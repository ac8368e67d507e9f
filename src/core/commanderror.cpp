/*
 * Builds the file-failure errors, keeping the system's reason apart from the shown text, and runs
 * commands so that a thrown CommandError ends in the error box.
 */
#include "commanderror.h"

#include "dialogs.h"

#include <QDir>

CommandError CommandError::cannotOpen(const QString& path, const QString& reason)
{
    return CommandError(
        QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(path), reason),
        reason);
}

CommandError CommandError::cannotCreate(const QString& path, const QString& reason)
{
    return CommandError(
        QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(path), reason),
        reason);
}

CommandError CommandError::unableToWrite(const QString& path, const QString& reason)
{
    QString text = QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(path));
    // Path "/tmp/a" with "No space left on device" reads "Unable to write to /tmp/a. No space left
    // on device"; without a reason the text ends at the path.
    if (!reason.isEmpty())
        text += QStringLiteral(". ") + reason;
    return CommandError(text, reason);
}

void runCommand(Dialogs& dialogs, const std::function<void()>& command)
{
    try {
        command();
    } catch (const CommandError& error) {
        dialogs.error(error.text());
    }
}
