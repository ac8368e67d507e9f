#pragma once

#include "programfolder.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <array>

class Dialogs;
class NoPickOnLeave;
class QComboBox;
class QLineEdit;
class SearchPopup;

// The main window's controls that the region lookup fills and keeps in step.
struct RegionWidgets
{
    QComboBox* ComboBox4 = nullptr;      // region ("Katastrální úřad pro")
    QComboBox* ComboBox1 = nullptr;      // territory codes, invisible, parallel to Comboku
    QComboBox* Comboku = nullptr;        // cadastral territory
    QComboBox* Comboob = nullptr;        // municipality
    std::array<QLineEdit*, 6> Editcku{}; // Editcku1 .. Editcku6, one character of the code each
    QLineEdit* Editkp = nullptr;         // cadastral workplace; optional
    QComboBox* ComboKM = nullptr;        // kind of map sheet; optional
};

// Loads the territory, code and municipality lists of a region from its three
// list files and keeps the territory, the municipality and the six code boxes
// in step when the user picks one of them.
//
// The lookup reacts only to the user: it listens to QComboBox::activated and
// QLineEdit::textEdited, which Qt emits for user actions and never for a
// selection or a text set from the program. Setting Comboku's or Comboob's
// selection or text from code therefore never runs the pick operations again.
//
// Typing in the territory field offers, in a drop-down under it, the region's
// territories whose name contains the text (letter case and diacritics aside);
// a six-digit code typed there or into the six code boxes picks its territory
// in whichever region it lies. Leaving the region or territory field after
// typing the whole name of an item (as the completion shows it) picks that
// item, as Enter does. A user's pick of a territory or municipality also sets
// the cadastral workplace and the kind of map sheet from the region's lists.
class RegionLookup : public QObject
{
    Q_OBJECT

public:
    enum class RegionBy
    {
        Position,
        Text
    };
    enum class LoadMode
    {
        Fresh,
        Restore
    };

    // Fills ComboBox4 with the region names (keeping its text) and connects the
    // widgets. ComboBox4, Comboku and Comboob are made editable, and typed text
    // is never inserted as a new item. The widgets must outlive the lookup and
    // keep the line edits they have now.
    RegionLookup(ProgramFolder folder, Dialogs& dialogs, const RegionWidgets& widgets,
                 QObject* parent = nullptr);
    // The leave watchers live on the combo boxes and may outlive this object.
    ~RegionLookup() override;

    // Main window first shown: fresh load of the region named by ComboBox4's
    // text. Failures are not reported; the focus goes to Comboku in any case.
    void loadOnShow();
    // After a job's texts were put into the controls: restore load of the
    // region named by ComboBox4's text. Failures are not reported and the lists
    // not reached keep their items.
    void restoreForJob();
    // The user picked an item of ComboBox4: fresh load by position. A failure
    // is shown in the default error box and the focus stays where it is.
    void regionPicked();

    // Determines the region, empties the lists (fresh load only), loads the
    // "cisla", "ku" and "obce" files in this order and focuses Comboku. Throws
    // CommandError at the first file that cannot be read; the lists loaded
    // before it keep their new items.
    void loadRegionLists(RegionBy by, LoadMode mode);

    // File name of the region whose lists were last asked for; empty until a
    // region is known. Kept when a load names no region.
    const QString& regionFileName() const { return m_regionFileName; }

    // The files a load of the region named by text reads, in the order it
    // reads them; none when the text names no region.
    static QStringList filesOfRegion(const ProgramFolder& folder, const QString& text);

    // Comboku changed: selects the municipality and code at the same position
    // and fills the six boxes from the code.
    void territoryPicked();
    // Comboob changed: selects the territory and code at the same position and
    // fills the six boxes from the code.
    void municipalityPicked();

    // The user typed a six-digit territory code: switches to the code's region
    // when it lies in another one and picks the territory. False when no
    // region's list holds the code.
    bool pickByCode(const QString& code);

    // The territory drop-down (hidden unless the user is typing a name).
    SearchPopup& territorySearch() const { return *m_search; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void territoryTyped(const QString& text);
    void offerTerritories(const QString& text);
    void completeInline(const QString& text, const QList<int>& matches);
    void pickTerritoryAt(int position);
    void territoryLeftAfterTyping();
    void regionLeftAfterTyping();
    void codeBoxTyped();
    void takeTerritoryDetails(int position);
    void loadDetails();
    void municipalityTyped();
    void determineRegion(RegionBy by);
    void fillCodeBoxes(int position);
    QString listFile(const QString& folder) const;
    static QString listFile(const ProgramFolder& folder, const QString& kind,
                            const QString& regionFileName);

    ProgramFolder m_folder;
    Dialogs& m_dialogs;
    RegionWidgets m_widgets;
    QString m_regionFileName;
    QStringList m_workplaces;  // "pracoviste": cadastral workplace per territory
    QStringList m_mapKinds;    // "mapy": kind of map per territory
    QStringList m_foldedNames; // Comboku's items as the search compares them
    bool m_foldedStale = true;
    bool m_deleting = false; // the key being typed deletes text
    QPointer<NoPickOnLeave> m_regionLeave;
    QPointer<NoPickOnLeave> m_territoryLeave;
    SearchPopup* m_search = nullptr;
};
