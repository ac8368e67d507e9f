#pragma once

#include <QString>

// Where the starts of Zemlar on one user folder meet: the lock that says one
// is running and the socket on which it takes what later starts hand over.
// Both live in a folder only the user can enter ($XDG_RUNTIME_DIR/zemlar,
// else zemlar/ in the user's state folder, ~/.local/state), made 0700 and
// checked for its owner and mode before each use; never in a shared folder
// such as /tmp, where another user could take the names first.
namespace InstanceChannel {

struct Folder
{
    QString path;    // with no trailing separator; empty when there is none
    QString problem; // why there is none
};

// The private folder, made where missing. Refused when it is a link, is not
// a folder, belongs to another user, or others can enter it (and it cannot
// be closed to them).
Folder privateFolder();

// The channel of one user folder: the same folder named any way gets the
// same name. Empty when there is no private folder.
QString lockPath(const QString& userFolder);
QString socketPath(const QString& userFolder);

} // namespace InstanceChannel
