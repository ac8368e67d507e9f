#pragma once

// Qt's own dialogs (printer set-up, file dialogs, the buttons of message
// boxes) speak Czech like the rest of the program, whatever the system's
// language. Loads Qt's Czech translations into the running application;
// returns false, changing nothing, when they are not installed.
bool installQtCzechTranslation();
