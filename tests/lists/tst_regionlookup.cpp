/*
 * Tests RegionLookup by driving the widgets it was handed and checking what they show afterwards.
 * Each test writes the fixture lists into a TestFolder, one file per region under cisla, ku, obce,
 * pracoviste and mapy. It then builds a RegionControls window, hands its widgets and a
 * ScriptedDialogs to a RegionLookup, shows the window and calls loadOnShow. Steps are replayed
 * either from a data row's verb list (lookup) or as key scripts through Session. The checks
 * compare combo items, current indexes and texts, the six code boxes, focus and the expected error
 * dialog.
 */
#include "regionlookup.h"
#include "regiontable.h"
#include "scripteddialogs.h"
#include "searchpopup.h"
#include "testfolder.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace {

struct RegionFiles
{
    QStringList codes;          // "cisla"
    QStringList territories;    // "ku"
    QStringList municipalities; // "obce"
    bool hasMunicipalities = true;
    // Position k gives the workplace for territory line k. Čejkovice's empty entry is expected to
    // leave Editkp unchanged in pickSetsWorkplaceAndMapSheet.
    QStringList workplaces{}; // "pracoviste"; none: no file
    // Map kinds per line. The rows expect D to select the DKM sheet and K to select KMD, while L
    // leaves ComboKM's text as it was.
    QStringList mapKinds{};   // "mapy"; none: no file
};

// Small region lists. Borek is the municipality of two territories, the
// Karlovarský code list is shorter than its territory list, and Zlínský has no
// "obce" file; Královéhradecký has no files at all. Only Jihočeský has the
// workplace and map kind lists; its Čejkovice has neither a workplace nor a
// map kind that names a sheet.
const QMap<QString, RegionFiles>& fixtures()
{
    // A static local, built on first call and returned by reference, so every caller iterates the
    // same map. Its keys are the file names that Expected's *From fields and regionFileName() use.
    static const QMap<QString, RegionFiles> files = {
        {u"jihocesky.txt"_s,
         {{u"123456"_s, u"5432"_s, u"987654321"_s, u"111111"_s, u"111112"_s, u"111113"_s,
           u"111114"_s, u"111115"_s},
          {u"Adamov"_s, u"Borek"_s, u"Čejkovice"_s, u"Lhota"_s, u"Lhota u Kamenice"_s,
           u"Lhota u Příbramě"_s, u"Příbram"_s, u"Zbraslav"_s},
          {u"Adamov"_s, u"Borek"_s, u"Borek"_s, u"Lhota"_s, u"Kamenice"_s, u"Příbram"_s,
           u"Příbram"_s, u"Zbraslav"_s},
          true,
          {u"České Budějovice"_s, u"Tábor"_s, QString(), u"Písek"_s, u"Písek"_s, u"Příbram"_s,
           u"Příbram"_s, u"Tábor"_s},
          {u"D"_s, u"K"_s, u"L"_s, u"D"_s, u"K"_s, u"D"_s, u"D"_s, u"K"_s}}},
        {u"praha.txt"_s,
         {{u"727181"_s, u"600001"_s},
          {u"Nové Město"_s, u"Staré Město"_s},
          {u"Praha"_s, u"Praha"_s}}},
        {u"moravskoslezky.txt"_s, {{u"713520"_s}, {u"Moravská Ostrava"_s}, {u"Ostrava"_s}}},
        {u"karlovarsky.txt"_s, {{u"600377"_s}, {u"Aš"_s, u"Hranice"_s}, {u"Aš"_s, u"Hranice"_s}}},
        {u"zlinsky.txt"_s, {{u"793221"_s}, {u"Zlín"_s}, {}, false}},
    };
    return files;
}

// What the lookup's widgets show after the steps of a row.
struct Expected
{
    // Compared with lookup.regionFileName(); an empty string means no region file was loaded.
    QString regionFile{};
    QString regionText{};
    QString codesFrom{}; // fixture whose code list is loaded; empty: no items
    QString territoriesFrom{};
    QString municipalitiesFrom{};
    // -1 means no item is current, as QComboBox reports after its selection is cleared or before
    // any item exists.
    int territoryIndex = -1;
    QString territoryText{};
    int municipalityIndex = -1;
    QString municipalityText{};
    int codeIndex = -1;
    // The default of five separators means all six boxes are empty; a four-character code such as
    // 5432 gives "5|4|3|2||".
    QString boxes = u"|||||"_s; // texts of Editcku1..6 joined by '|'
    QString errorFile{};        // list file named by the error box; empty: no box
    // Compared with Comboku->hasFocus() after the last step. Each step first moves the focus to
    // elsewhere, so true means the lookup itself put the focus on the territory field.
    bool focusOnTerritory = false;
};

// Texts a job open writes into the territory and municipality fields in the "restore" step. They
// match no list item, so the rows can tell when the lookup kept the job's text.
const QString jobTerritory = u"Job territory"_s;
const QString jobMunicipality = u"Job municipality"_s;
// Split on '|' into the six characters written to Editcku by the "restore" step, and compared
// whole against boxes() afterwards.
const QString jobBoxes = u"7|2|7|1|8|1"_s;

} // namespace

// Lets QTest::addColumn<Expected> and QFETCH carry the struct through QVariant; it must stand
// outside the anonymous namespace at global scope.
Q_DECLARE_METATYPE(Expected)

// The main window's region controls, as the lookup sees them.
class RegionControls : public QWidget
{
public:
    // Widgets are created in this order, which is also Qt's default Tab order. The hidden
    // ComboBox1 is skipped by Tab, so from the region field the focus goes to Comboku, Comboob,
    // the six boxes, elsewhere, Editkp and ComboKM.
    RegionControls()
    {
        auto* layout = new QHBoxLayout(this);
        // Iterates over the addresses of the member pointers so each member receives its own
        // combo. All four are editable, so lineEdit() is never null for type(), typeInto() and the
        // key scripts.
        for (QComboBox** combo : {&ComboBox4, &ComboBox1, &Comboku, &Comboob}) {
            *combo = new QComboBox(this);
            (*combo)->setEditable(true);
            layout->addWidget(*combo);
        }
        // Object names let the "leave" step find a combo with findChild. ComboBox1 and the boxes
        // have no name because no step names them.
        ComboBox4->setObjectName(u"ComboBox4"_s);
        Comboku->setObjectName(u"Comboku"_s);
        Comboob->setObjectName(u"Comboob"_s);
        // The code list lives in this hidden combo. The tests only read its items and current
        // index, which is expected to follow the picked line.
        ComboBox1->setVisible(false);
        for (QLineEdit*& box : Editcku) {
            box = new QLineEdit(this);
            // Each box holds one character of the code. codePicksItsTerritory types one character
            // per box, and a nine-character code fills only the first six.
            box->setMaxLength(1);
            layout->addWidget(box);
        }
        // Not part of widgets(), so focusing it takes the focus away from every field the lookup
        // watches. This is how the tests "leave" a field.
        elsewhere = new QLineEdit(this);
        layout->addWidget(elsewhere);
        // The starting workplace, which rows expect to stay when the picked line has no workplace
        // or the region has no pracoviste list.
        Editkp = new QLineEdit(u"Jindřichův Hradec"_s, this);
        layout->addWidget(Editkp);
        ComboKM = new QComboBox(this);
        ComboKM->setEditable(true);
        ComboKM->addItems({u"DKM"_s, u"KMD"_s, u"KM-D"_s, u"V.S."_s});
        // Index 3, "V.S.", is the starting sheet. It is expected to stay unless the picked line's
        // map kind is D or K.
        ComboKM->setCurrentIndex(3);
        layout->addWidget(ComboKM);
    }

    // Everything the lookup is given; elsewhere is left out so the lookup never touches it.
    RegionWidgets widgets() const
    {
        return {ComboBox4, ComboBox1, Comboku, Comboob, Editcku, Editkp, ComboKM};
    }

    // Joins the six box texts in left-to-right order, e.g. boxes holding 1,2,3,4,5,6 give
    // "1|2|3|4|5|6" and six empty boxes give "|||||".
    QString boxes() const
    {
        QStringList texts;
        for (QLineEdit* box : Editcku)
            texts << box->text();
        return texts.join(u'|');
    }

    QComboBox* ComboBox4 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* Comboku = nullptr;
    QComboBox* Comboob = nullptr;
    // Index k is the k-th character of the code; the array's size fixes the six boxes that boxes()
    // and the restore step walk.
    std::array<QLineEdit*, 6> Editcku{};
    QLineEdit* elsewhere = nullptr; // holds the focus before each step
    QLineEdit* Editkp = nullptr;
    QComboBox* ComboKM = nullptr;
};

// Qt Test class: each slot ending in _data supplies rows to the slot of the same name, which QTest
// runs once per row.
class TestRegionLookup : public QObject
{
    Q_OBJECT

private slots:
    void lookup_data();
    void lookup();
    void typingIntoTerritoryKeepsTypedText();
    void leavingATypedField_data();
    void leavingATypedField();
    void fieldsNotTypedInPickNothingOnLeaving();
    void jobOpenedWhileTypingPicksNothingOnLeaving();
    void arrowsAndWheel_data();
    void arrowsAndWheel();
    void searchOffersTerritories_data();
    void searchOffersTerritories();
    void pickingFromTheSearch_data();
    void pickingFromTheSearch();
    void keysOverTheDropDownReachTheField();
    void dropDownStaysOnTheScreen_data();
    void dropDownStaysOnTheScreen();
    void codePicksItsTerritory_data();
    void codePicksItsTerritory();
    void pickSetsWorkplaceAndMapSheet_data();
    void pickSetsWorkplaceAndMapSheet();

private:
    static void writeFixtures(const TestFolder& folder);
    static QStringList items(const QComboBox* combo);
    static void pick(QComboBox* combo, int position);
    static void type(QComboBox* combo, const QString& text);
};

// Writes the code and territory lists for every fixture. The obce file is written only if
// hasMunicipalities is set, and pracoviste and mapy only when their lists are non-empty.
// kralovehradecky.txt is not in the map, so that region has no file at all.
void TestRegionLookup::writeFixtures(const TestFolder& folder)
{
    // fixtures() returns the same static map on each call, so cbegin and cend from separate calls
    // belong to one container.
    for (auto it = fixtures().cbegin(); it != fixtures().cend(); ++it) {
        folder.writeLines(u"cisla/"_s + it.key(), it->codes);
        folder.writeLines(u"ku/"_s + it.key(), it->territories);
        if (it->hasMunicipalities)
            folder.writeLines(u"obce/"_s + it.key(), it->municipalities);
        if (!it->workplaces.isEmpty())
            folder.writeLines(u"pracoviste/"_s + it.key(), it->workplaces);
        if (!it->mapKinds.isEmpty())
            folder.writeLines(u"mapy/"_s + it.key(), it->mapKinds);
    }
}

// Collects every item text in order so it can be compared whole with a fixture list.
QStringList TestRegionLookup::items(const QComboBox* combo)
{
    QStringList result;
    for (int i = 0; i < combo->count(); ++i)
        result << combo->itemText(i);
    return result;
}

// What QComboBox does when the user picks an item from its drop-down list.
void TestRegionLookup::pick(QComboBox* combo, int position)
{
    // The index is set before activated is emitted, so a handler reading currentIndex sees the
    // picked item. setCurrentIndex alone never emits activated, which the "setTerritory" steps
    // rely on to pick nothing.
    combo->setCurrentIndex(position);
    emit combo->activated(position);
}

// The user replaces the text of the box by typing, with the list closed.
void TestRegionLookup::type(QComboBox* combo, const QString& text)
{
    // Selecting all first makes the typed keys replace the text instead of inserting at the
    // cursor. QTest::keyClicks sends ASCII, so only ASCII texts such as "Xy" and "Borek" are
    // passed here.
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), text);
}

// Each row gives the region text stored before showing, a list of "verb argument" steps, and the
// Expected state after the last step.
void TestRegionLookup::lookup_data()
{
    QTest::addColumn<QString>("storedRegion"); // text of ComboBox4 before the window is shown
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<Expected>("expected");

    const QString jc = u"jihocesky.txt"_s;
    const QString praha = u"praha.txt"_s;
    const QString zlin = u"zlinsky.txt"_s;

    // With no stored region nothing is loaded and every combo stays empty, yet the focus is still
    // expected on the territory field.
    QTest::newRow("first start, no stored region")
        << QString() << QStringList{u"show"_s} << Expected{.focusOnTerritory = true};
    QTest::newRow("stored region loaded on show") << u"Jihočeský kraj"_s << QStringList{u"show"_s}
                                                  << Expected{.regionFile = jc,
                                                              .regionText = u"Jihočeský kraj"_s,
                                                              .codesFrom = jc,
                                                              .territoriesFrom = jc,
                                                              .municipalitiesFrom = jc,
                                                              .focusOnTerritory = true};
    // The stored spelling without the second 's' is expected to be replaced by "Moravskoslezský
    // kraj" and to load moravskoslezky.txt.
    QTest::newRow("older spelling of Moravskoslezský kraj")
        << u"Moravskoslezký kraj"_s << QStringList{u"show"_s}
        << Expected{.regionFile = u"moravskoslezky.txt"_s,
                    .regionText = u"Moravskoslezský kraj"_s,
                    .codesFrom = u"moravskoslezky.txt"_s,
                    .territoriesFrom = u"moravskoslezky.txt"_s,
                    .municipalitiesFrom = u"moravskoslezky.txt"_s,
                    .focusOnTerritory = true};

    // The state right after Jihočeský kraj loads; later rows copy it and change only the fields
    // their steps affect.
    const Expected jcLoaded{.regionFile = jc,
                            .regionText = u"Jihočeský kraj"_s,
                            .codesFrom = jc,
                            .territoriesFrom = jc,
                            .municipalitiesFrom = jc};
    Expected e = jcLoaded;
    e.territoryIndex = e.municipalityIndex = e.codeIndex = 0;
    e.territoryText = e.municipalityText = u"Adamov"_s;
    e.boxes = u"1|2|3|4|5|6"_s;
    QTest::newRow("six-digit code")
        << u"Jihočeský kraj"_s << QStringList{u"show"_s, u"pickTerritory 0"_s} << e;

    e = jcLoaded;
    e.territoryIndex = e.municipalityIndex = e.codeIndex = 1;
    e.territoryText = e.municipalityText = u"Borek"_s;
    e.boxes = u"5|4|3|2||"_s;
    QTest::newRow("four-character code empties boxes 5 and 6")
        << u"Jihočeský kraj"_s << QStringList{u"show"_s, u"pickTerritory 0"_s, u"pickTerritory 1"_s}
        << e;

    e = jcLoaded;
    e.territoryIndex = e.municipalityIndex = e.codeIndex = 2;
    e.territoryText = u"Čejkovice"_s;
    e.municipalityText = u"Borek"_s;
    e.boxes = u"9|8|7|6|5|4"_s;
    QTest::newRow("nine-character code")
        << u"Jihočeský kraj"_s << QStringList{u"show"_s, u"pickTerritory 2"_s} << e;
    QTest::newRow("picking a municipality selects the territory on its line")
        << u"Jihočeský kraj"_s << QStringList{u"show"_s, u"pickMunicipality 2"_s} << e;

    e = Expected{.regionFile = u"karlovarsky.txt"_s,
                 .regionText = u"Karlovarský kraj"_s,
                 .codesFrom = u"karlovarsky.txt"_s,
                 .territoriesFrom = u"karlovarsky.txt"_s,
                 .municipalitiesFrom = u"karlovarsky.txt"_s,
                 .territoryIndex = 1,
                 .territoryText = u"Hranice"_s,
                 .municipalityIndex = 1,
                 .municipalityText = u"Hranice"_s};
    QTest::newRow("territory beyond the end of the code list")
        << u"Karlovarský kraj"_s
        << QStringList{u"show"_s, u"pickTerritory 0"_s, u"pickTerritory 1"_s} << e;

    // Typing after a pick deselects all three lists and empties the municipality and the boxes,
    // while the typed text "Xy" stays.
    e = jcLoaded;
    e.territoryText = u"Xy"_s;
    QTest::newRow("typing with the list closed deselects and clears")
        << u"Jihočeský kraj"_s
        << QStringList{u"show"_s, u"pickTerritory 0"_s, u"typeTerritory Xy"_s} << e;

    // Typing into the municipality field after picking Borek deselects the territory, empties its
    // text and clears the boxes.
    e = jcLoaded;
    e.municipalityText = u"Xy"_s;
    QTest::newRow("typing a municipality deselects the territory")
        << u"Jihočeský kraj"_s
        << QStringList{u"show"_s, u"pickTerritory 1"_s, u"typeMunicipality Xy"_s} << e;

    // After a restore the municipality holds the job's text with no item selected, and typing into
    // the territory must leave that text. The focus stays on elsewhere because typing sends keys
    // without focusing.
    e = jcLoaded;
    e.territoryText = u"Xy"_s;
    e.municipalityText = jobMunicipality;
    e.focusOnTerritory = false;
    QTest::newRow("typing with no municipality selected keeps its text")
        << u"Jihočeský kraj"_s
        << QStringList{u"show"_s, u"restore Jihočeský kraj"_s, u"typeTerritory Xy"_s} << e;

    // setCurrentIndex without activated: the territory and municipality indexes move, but code
    // index 0 and Adamov's boxes stay from the earlier pick.
    e = jcLoaded;
    e.territoryIndex = 2;
    e.territoryText = u"Čejkovice"_s;
    e.municipalityIndex = 1;
    e.municipalityText = u"Borek"_s;
    e.codeIndex = 0;
    e.boxes = u"1|2|3|4|5|6"_s;
    QTest::newRow("selections set by the program pick nothing")
        << u"Jihočeský kraj"_s
        << QStringList{u"show"_s, u"pickTerritory 0"_s, u"setTerritory 2"_s, u"setMunicipality 1"_s}
        << e;

    // Typing into the region field without Enter or leaving it only changes its text; the file and
    // the Adamov pick stay.
    e = jcLoaded;
    e.territoryIndex = e.municipalityIndex = e.codeIndex = 0;
    e.territoryText = e.municipalityText = u"Adamov"_s;
    e.boxes = u"1|2|3|4|5|6"_s;
    e.regionText = u"Prahu"_s;
    QTest::newRow("typing into the region field changes nothing")
        << u"Jihočeský kraj"_s
        << QStringList{u"show"_s, u"pickTerritory 0"_s, u"typeRegion Prahu"_s} << e;

    e = jcLoaded;
    e.territoryIndex = e.municipalityIndex = e.codeIndex = 1;
    e.territoryText = e.municipalityText = u"Borek"_s;
    e.boxes = u"5|4|3|2||"_s;
    QTest::newRow("leaving a typed territory name picks it")
        << u"Jihočeský kraj"_s
        << QStringList{u"show"_s, u"typeTerritory Borek"_s, u"leave Comboku"_s} << e;

    e = jcLoaded;
    e.territoryIndex = e.municipalityIndex = e.codeIndex = 1;
    e.territoryText = e.municipalityText = u"Borek"_s;
    e.boxes = u"5|4|3|2||"_s;
    QTest::newRow("Enter on a typed territory name picks it")
        << u"Jihočeský kraj"_s << QStringList{u"show"_s, u"enterTerritory Borek"_s} << e;

    // Enter on "Prahu" loads praha.txt and clears the selections and their texts, but the boxes
    // keep Adamov's code, and the focus moves to the territory field.
    QTest::newRow("Enter on a typed region name picks it")
        << u"Jihočeský kraj"_s
        << QStringList{u"show"_s, u"pickTerritory 0"_s, u"enterRegion Prahu"_s}
        << Expected{.regionFile = praha,
                    .regionText = u"Prahu"_s,
                    .codesFrom = praha,
                    .territoriesFrom = praha,
                    .municipalitiesFrom = praha,
                    .boxes = u"1|2|3|4|5|6"_s,
                    .focusOnTerritory = true};
    // Item 9 of the region combo is expected to read "Prahu" and load praha.txt; as with Enter,
    // the boxes are kept.
    QTest::newRow("region change keeps the six boxes")
        << u"Jihočeský kraj"_s << QStringList{u"show"_s, u"pickTerritory 0"_s, u"region 9"_s}
        << Expected{.regionFile = praha,
                    .regionText = u"Prahu"_s,
                    .codesFrom = praha,
                    .territoriesFrom = praha,
                    .municipalitiesFrom = praha,
                    .boxes = u"1|2|3|4|5|6"_s,
                    .focusOnTerritory = true};
    // Item 0 of the region combo is expected to be Jihočeský kraj even when nothing was loaded
    // before.
    QTest::newRow("region change from first start")
        << QString() << QStringList{u"show"_s, u"region 0"_s}
        << Expected{.regionFile = jc,
                    .regionText = u"Jihočeský kraj"_s,
                    .codesFrom = jc,
                    .territoriesFrom = jc,
                    .municipalitiesFrom = jc,
                    .focusOnTerritory = true};
    // Item 13 is expected to be Zlínský kraj. Its missing obce file raises an error naming that
    // file, leaves the municipality list empty and keeps the focus off the territory field.
    QTest::newRow("missing obce file on a region change")
        << u"Jihočeský kraj"_s << QStringList{u"show"_s, u"pickTerritory 0"_s, u"region 13"_s}
        << Expected{.regionFile = zlin,
                    .regionText = u"Zlínský kraj"_s,
                    .codesFrom = zlin,
                    .territoriesFrom = zlin,
                    .boxes = u"1|2|3|4|5|6"_s,
                    .errorFile = u"obce/zlinsky.txt"_s};
    // Item 3 is expected to be Královéhradecký kraj, which has no files. The expected error names
    // the cisla file, and all three lists end empty.
    QTest::newRow("region without any list file")
        << u"Jihočeský kraj"_s << QStringList{u"show"_s, u"region 3"_s}
        << Expected{.regionFile = u"kralovehradecky.txt"_s,
                    .regionText = u"Královéhradecký kraj"_s,
                    .errorFile = u"cisla/kralovehradecky.txt"_s};
    // Unlike a region change, loading on show with a missing obce file expects no error dialog,
    // since errorFile is empty.
    QTest::newRow("missing obce file on show is silent")
        << u"Zlínský kraj"_s << QStringList{u"show"_s}
        << Expected{.regionFile = zlin,
                    .regionText = u"Zlínský kraj"_s,
                    .codesFrom = zlin,
                    .territoriesFrom = zlin,
                    .focusOnTerritory = true};

    // A restore whose region text names no region keeps the loaded praha.txt lists and the typed
    // text, and leaves the job's texts unselected.
    QTest::newRow("restore with a text naming no region")
        << u"Jihočeský kraj"_s << QStringList{u"show"_s, u"region 9"_s, u"restore Neznámý kraj"_s}
        << Expected{.regionFile = praha,
                    .regionText = u"Neznámý kraj"_s,
                    .codesFrom = praha,
                    .territoriesFrom = praha,
                    .municipalitiesFrom = praha,
                    .territoryText = jobTerritory,
                    .municipalityText = jobMunicipality,
                    .boxes = jobBoxes,
                    .focusOnTerritory = true};
    // The restore switches to praha.txt while the job's territory, municipality and box texts stay
    // as written, with no item selected.
    QTest::newRow("restore loads the job's region behind its texts")
        << u"Jihočeský kraj"_s << QStringList{u"show"_s, u"pickTerritory 1"_s, u"restore Prahu"_s}
        << Expected{.regionFile = praha,
                    .regionText = u"Prahu"_s,
                    .codesFrom = praha,
                    .territoriesFrom = praha,
                    .municipalitiesFrom = praha,
                    .territoryText = jobTerritory,
                    .municipalityText = jobMunicipality,
                    .boxes = jobBoxes,
                    .focusOnTerritory = true};
    // Leaving the region field after a restore loads nothing again and raises no dialog; the leave
    // step ends on elsewhere, so there is no focus on the territory field.
    QTest::newRow("leaving the region field after a restore picks nothing")
        << u"Jihočeský kraj"_s << QStringList{u"show"_s, u"restore Prahu"_s, u"leave ComboBox4"_s}
        << Expected{.regionFile = praha,
                    .regionText = u"Prahu"_s,
                    .codesFrom = praha,
                    .territoriesFrom = praha,
                    .municipalitiesFrom = praha,
                    .territoryText = jobTerritory,
                    .municipalityText = jobMunicipality,
                    .boxes = jobBoxes};
    // No error dialog is expected here, and Comboob keeps the Jihočeský municipalities because the
    // Zlínský obce file cannot be read.
    QTest::newRow("restore with a missing obce file keeps the old municipalities")
        << u"Jihočeský kraj"_s << QStringList{u"show"_s, u"restore Zlínský kraj"_s}
        << Expected{.regionFile = zlin,
                    .regionText = u"Zlínský kraj"_s,
                    .codesFrom = zlin,
                    .territoriesFrom = zlin,
                    .municipalitiesFrom = jc,
                    .territoryText = jobTerritory,
                    .municipalityText = jobMunicipality,
                    .boxes = jobBoxes};
    // The older spelling is also corrected when it arrives through a restore from first start.
    QTest::newRow("restore with the older spelling")
        << QString() << QStringList{u"show"_s, u"restore Moravskoslezký kraj"_s}
        << Expected{.regionFile = u"moravskoslezky.txt"_s,
                    .regionText = u"Moravskoslezský kraj"_s,
                    .codesFrom = u"moravskoslezky.txt"_s,
                    .territoriesFrom = u"moravskoslezky.txt"_s,
                    .municipalitiesFrom = u"moravskoslezky.txt"_s,
                    .territoryText = jobTerritory,
                    .municipalityText = jobMunicipality,
                    .boxes = jobBoxes,
                    .focusOnTerritory = true};
}

// Replays one row: it builds the folder, dialogs and window, runs each step, then compares the
// lookup's file name and every control against Expected.
void TestRegionLookup::lookup()
{
    QFETCH(QString, storedRegion);
    QFETCH(QStringList, steps);
    QFETCH(Expected, expected);

    TestFolder folder;
    QVERIFY(folder.isValid());
    writeFixtures(folder);
    ScriptedDialogs dialogs;
    // The expected error is scripted before the lookup exists because the first step may already
    // raise it. The path uses native separators to match the dialog text.
    if (!expected.errorFile.isEmpty()) {
        const QString path = QDir::toNativeSeparators(folder.file(expected.errorFile));
        dialogs.expectPrefix(Dialogs::Kind::Error, u"Cannot open file \"%1\". "_s.arg(path));
    }

    RegionControls window;
    // Set before the lookup is constructed, so the lookup finds the stored region already in the
    // field.
    window.ComboBox4->setEditText(storedRegion); // as read from the settings
    // Built after the window so every widget it receives already exists; nothing is loaded until
    // the "show" step calls loadOnShow.
    RegionLookup lookup(folder.programFolder(), dialogs, window.widgets());
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    for (const QString& step : steps) {
        // Each step starts with the focus outside the lookup's fields, so focusOnTerritory shows
        // only what the lookup did and "leave" really moves the focus in and out.
        window.elsewhere->setFocus();
        // section splits at the first space only, so "restore Jihočeský kraj" keeps the whole
        // region text as its argument and "show" gets an empty one.
        const QString verb = step.section(u' ', 0, 0);
        const QString argument = step.section(u' ', 1);
        if (verb == u"show") {
            lookup.loadOnShow();
        } else if (verb == u"region") {
            pick(window.ComboBox4, argument.toInt());
        } else if (verb == u"pickTerritory") {
            pick(window.Comboku, argument.toInt());
        } else if (verb == u"pickMunicipality") {
            pick(window.Comboob, argument.toInt());
        } else if (verb == u"typeTerritory") {
            type(window.Comboku, argument);
        } else if (verb == u"typeMunicipality") {
            type(window.Comboob, argument);
        } else if (verb == u"typeRegion") {
            type(window.ComboBox4, argument);
        } else if (verb == u"enterTerritory") {
            type(window.Comboku, argument);
            QTest::keyClick(window.Comboku->lineEdit(), Qt::Key_Return);
        } else if (verb == u"enterRegion") {
            type(window.ComboBox4, argument);
            QTest::keyClick(window.ComboBox4->lineEdit(), Qt::Key_Return);
        } else if (verb == u"leave") {
            // Finds the combo by object name; only ComboBox4, Comboku and Comboob carry names.
            QWidget* field = window.findChild<QComboBox*>(argument);
            QVERIFY(field);
            field->setFocus();
            QVERIFY(field->hasFocus());
            window.elsewhere->setFocus();
        } else if (verb == u"setTerritory") {
            // Programmatic selection without activated, unlike pick(); the rows expect it to
            // change no other control.
            window.Comboku->setCurrentIndex(argument.toInt());
        } else if (verb == u"setMunicipality") {
            window.Comboob->setCurrentIndex(argument.toInt());
        } else if (verb == u"restore") {
            // A job open puts the job's texts into the controls, then restores.
            window.ComboBox4->setEditText(argument);
            window.Comboku->setEditText(jobTerritory);
            window.Comboob->setEditText(jobMunicipality);
            // jobBoxes holds six characters separated by '|', so the split yields exactly one
            // string per box.
            const QStringList digits = jobBoxes.split(u'|');
            for (int k = 0; k < 6; ++k)
                window.Editcku[k]->setText(digits.at(k));
            // Called after the job's texts are in place, matching the order a job open uses per
            // the comment above.
            lookup.restoreForJob();
        } else {
            // QFAIL returns from the test, so an unknown verb stops the row before any comparison.
            QFAIL(qPrintable(u"unknown step "_s + step));
        }
    }

    // The member pointer chooses which list of the fixture to return. An empty fixture name yields
    // an empty list, meaning the combo must have no items.
    const auto listOf = [](const QString& fixture, QStringList RegionFiles::*list) {
        return fixture.isEmpty() ? QStringList() : fixtures().value(fixture).*list;
    };
    QCOMPARE(lookup.regionFileName(), expected.regionFile);
    QCOMPARE(window.ComboBox4->currentText(), expected.regionText);
    QCOMPARE(items(window.ComboBox1), listOf(expected.codesFrom, &RegionFiles::codes));
    QCOMPARE(items(window.Comboku), listOf(expected.territoriesFrom, &RegionFiles::territories));
    QCOMPARE(items(window.Comboob),
             listOf(expected.municipalitiesFrom, &RegionFiles::municipalities));
    QCOMPARE(window.Comboku->currentIndex(), expected.territoryIndex);
    QCOMPARE(window.Comboku->currentText(), expected.territoryText);
    QCOMPARE(window.Comboob->currentIndex(), expected.municipalityIndex);
    QCOMPARE(window.Comboob->currentText(), expected.municipalityText);
    QCOMPARE(window.ComboBox1->currentIndex(), expected.codeIndex);
    QCOMPARE(window.boxes(), expected.boxes);
    // Every row is checked for focus, so steps that end on elsewhere expect false.
    QCOMPARE(window.Comboku->hasFocus(), expected.focusOnTerritory);
    VERIFY_DIALOGS(dialogs);
}

// Typing must leave the typed text and the cursor where the user put them,
// even though deselecting an item empties an editable combo's text in Qt.
void TestRegionLookup::typingIntoTerritoryKeepsTypedText()
{
    // A single typing check that needs no table, built the same way as a lookup() row with only
    // the show step.
    TestFolder folder;
    writeFixtures(folder);
    ScriptedDialogs dialogs;
    RegionControls window;
    window.ComboBox4->setEditText(u"Jihočeský kraj"_s);
    RegionLookup lookup(folder.programFolder(), dialogs, window.widgets());
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    lookup.loadOnShow();

    // Picking Borek fills the municipality and boxes 5|4|3|2, so the checks below can see them
    // cleared.
    pick(window.Comboku, 1); // "Borek"
    QLineEdit* edit = window.Comboku->lineEdit();
    // Puts the cursor after "Bo"; typing x then gives "Boxrek" with the cursor after the x, at 3.
    edit->setCursorPosition(2);
    QTest::keyClicks(edit, u"x"_s);
    QCOMPARE(window.Comboku->currentIndex(), -1);
    QCOMPARE(edit->text(), u"Boxrek"_s);
    QCOMPARE(edit->cursorPosition(), 3);
    QCOMPARE(window.Comboob->currentText(), QString());
    QCOMPARE(window.boxes(), u"|||||"_s);

    // Deleting back to an item's exact text still selects nothing.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), u"Borek"_s);
    QCOMPARE(window.Comboku->currentIndex(), -1);
    QCOMPARE(window.Comboob->currentIndex(), -1);
    VERIFY_DIALOGS(dialogs);
}

namespace {

// The controls with Jihočeský kraj loaded, as after the main window was shown,
// driven by the keyboard and the wheel as the user drives them.
struct Session
{
    // Members are initialised in declaration order: folder, dialogs, window, then lookup. This
    // body then writes the lists and loads on show after all four exist.
    Session()
    {
        // TestRegionLookup::writeFixtures is private, so Session writes the same files itself.
        writeLists();
        window.ComboBox4->setEditText(u"Jihočeský kraj"_s);
        window.show();
        QApplication::setActiveWindow(&window);
        // Recorded instead of checked because a constructor cannot report a QVERIFY failure to the
        // test; each test checks it first.
        active = QTest::qWaitForWindowActive(&window);
        lookup.loadOnShow();
    }
    void writeLists()
    {
        for (auto it = fixtures().cbegin(); it != fixtures().cend(); ++it) {
            folder.writeLines(u"cisla/"_s + it.key(), it->codes);
            folder.writeLines(u"ku/"_s + it.key(), it->territories);
            if (it->hasMunicipalities)
                folder.writeLines(u"obce/"_s + it.key(), it->municipalities);
            if (!it->workplaces.isEmpty())
                folder.writeLines(u"pracoviste/"_s + it.key(), it->workplaces);
            if (!it->mapKinds.isEmpty())
                folder.writeLines(u"mapy/"_s + it.key(), it->mapKinds);
        }
    }
    // Any name other than "region" or "territory" gives the municipality combo.
    QComboBox* field(const QString& name) const
    {
        if (name == u"region")
            return window.ComboBox4;
        if (name == u"territory")
            return window.Comboku;
        return window.Comboob;
    }
    // Focuses the field, selects its text and types over it; keys spelt
    // "<Down>", "<Up>", "<Tab>", "<Enter>", "<Esc>", "<BS>", "<WheelDown>",
    // "<WheelUp>" are pressed or turned, the rest typed.
    void keys(QComboBox* target, const QString& script)
    {
        // Group 1 captures a key name in angle brackets, and group 2 a run of plain text up to the
        // next '<'. "Pra<Tab>" yields "Pra" then the key Tab. The expression is static, so it is
        // compiled once.
        static const QRegularExpression token(u"<(\\w+)>|([^<]+)"_s);
        for (auto it = token.globalMatch(script); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString key = m.captured(1);
            // The receiver is taken afresh per token because Tab, Enter or the drop-down can move
            // the focus. The target is used only when no widget has the focus; wheel tokens ignore
            // the receiver and go to the target.
            QWidget* receiver = QApplication::focusWidget() ? QApplication::focusWidget() : target;
            if (key.isEmpty())
                typeText(receiver, m.captured(2));
            else if (key == u"Down")
                QTest::keyClick(receiver, Qt::Key_Down);
            else if (key == u"Up")
                QTest::keyClick(receiver, Qt::Key_Up);
            else if (key == u"Tab")
                QTest::keyClick(receiver, Qt::Key_Tab);
            else if (key == u"Enter")
                QTest::keyClick(receiver, Qt::Key_Return);
            else if (key == u"Esc")
                QTest::keyClick(receiver, Qt::Key_Escape);
            else if (key == u"BS")
                QTest::keyClick(receiver, Qt::Key_Backspace);
            else if (key == u"WheelDown" || key == u"WheelUp")
                wheel(target, key == u"WheelDown" ? -120 : 120);
            else
                QFAIL(qPrintable(u"unknown key "_s + key));
        }
    }
    // QTest::keyClicks takes ASCII only; Czech letters are sent as the
    // keyboard sends them, with their text.
    static void typeText(QWidget* receiver, const QString& text)
    {
        // ASCII characters go through keyClick. Other characters are sent as a press and release
        // whose key code is the upper-case character's code point and whose text is the character
        // itself.
        for (const QChar c : text) {
            if (c.unicode() < 128) {
                QTest::keyClick(receiver, char(c.unicode()));
                continue;
            }
            const auto code = Qt::Key(c.toUpper().unicode());
            QTest::sendKeyEvent(QTest::Press, receiver, code, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, receiver, code, QString(c), Qt::NoModifier);
        }
    }
    // Sends one notch of 120 angle-delta units at the widget's centre, negative for down, with no
    // pixel delta and no inversion; it is delivered to the widget whether or not it has the focus.
    static void wheel(QWidget* target, int delta)
    {
        const QPoint at = target->rect().center();
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    }
    // Mouse focus reason as a click would give. Selecting all makes the script's first text
    // replace the field's contents.
    void typeInto(QComboBox* target, const QString& script)
    {
        target->setFocus(Qt::MouseFocusReason);
        target->lineEdit()->selectAll();
        keys(target, script);
    }
    QString boxes() const { return window.boxes(); }
    // Reads the entries only while the territory search popup is visible, so a closed drop-down
    // compares equal to an empty list.
    QStringList offered() const
    {
        const SearchPopup& popup = lookup.territorySearch();
        QStringList texts;
        if (popup.isVisible()) {
            for (int i = 0; i < popup.count(); ++i)
                texts << popup.item(i)->text();
        }
        return texts;
    }

    // Declared before lookup, whose initialiser reads folder, dialogs and window; reordering these
    // members would hand it unbuilt objects.
    TestFolder folder;
    ScriptedDialogs dialogs;
    RegionControls window;
    RegionLookup lookup{folder.programFolder(), dialogs, window.widgets()};
    bool active = false;
};

} // namespace

// Each row types a key script into one field of a Session and gives the region file, the texts of
// the three fields and the boxes expected afterwards.
void TestRegionLookup::leavingATypedField_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("regionFile");
    QTest::addColumn<QString>("regionText");
    QTest::addColumn<QString>("territoryText");
    QTest::addColumn<QString>("municipalityText");
    QTest::addColumn<QString>("boxes");

    const QString jc = u"jihocesky.txt"_s;
    const QString kraj = u"Jihočeský kraj"_s;
    // "Pra" matches only Prahu among the region names, so Tab out of the field loads praha.txt
    // with nothing selected and empty boxes.
    QTest::newRow("region: Pra and Tab loads Prague")
        << u"region"_s << u"Pra<Tab>"_s << u"praha.txt"_s << u"Prahu"_s << QString() << QString()
        << u"|||||"_s;
    QTest::newRow("region: lower case pra and Tab")
        << u"region"_s << u"pra<Tab>"_s << u"praha.txt"_s << u"Prahu"_s << QString() << QString()
        << u"|||||"_s;
    QTest::newRow("region: Pra and Enter") << u"region"_s << u"Pra<Enter>"_s << u"praha.txt"_s
                                           << u"Prahu"_s << QString() << QString() << u"|||||"_s;
    // "Prah kraj" starts no region name, so the field goes back to the loaded region's text and
    // file.
    QTest::newRow("region: a text naming no region goes back to the loaded one")
        << u"region"_s << u"Prah kraj<Tab>"_s << jc << kraj << QString() << QString() << u"|||||"_s;
    // Typing the start of the loaded region and leaving loads it again, which leaves no territory
    // and empty boxes.
    QTest::newRow("region: retyping the loaded region loads it afresh")
        << u"region"_s << u"Jihoč<Tab>"_s << jc << kraj << QString() << QString() << u"|||||"_s;
    QTest::newRow("territory: Bor and Tab picks Borek with its code")
        << u"territory"_s << u"Bor<Tab>"_s << jc << kraj << u"Borek"_s << u"Borek"_s
        << u"5|4|3|2||"_s;
    QTest::newRow("territory: lower case and Enter")
        << u"territory"_s << u"bor<Enter>"_s << jc << kraj << u"Borek"_s << u"Borek"_s
        << u"5|4|3|2||"_s;
    QTest::newRow("territory: the whole name typed")
        << u"territory"_s << u"Lhota<Tab>"_s << jc << kraj << u"Lhota"_s << u"Lhota"_s
        << u"1|1|1|1|1|1"_s;
    // The typed "Bo" is first completed; Backspace removes the completion, and leaving with only
    // "Bo" picks nothing.
    QTest::newRow("territory: completion deleted, the typed part picks nothing")
        << u"territory"_s << u"Bo<BS><Tab>"_s << jc << kraj << u"Bo"_s << QString() << u"|||||"_s;
    QTest::newRow("territory: a text naming no territory picks nothing")
        << u"territory"_s << u"Xy<Tab>"_s << jc << kraj << u"Xy"_s << QString() << u"|||||"_s;
    // Borek is on two municipality lines, so leaving that field picks neither and the territory
    // stays empty.
    QTest::newRow("municipality: leaving picks nothing, a municipality has several lines")
        << u"municipality"_s << u"Borek<Tab>"_s << jc << kraj << QString() << u"Borek"_s
        << u"|||||"_s;
}

// Fetches the row, types the script into a fresh Session's field, then checks the loaded lists and
// the resulting texts.
void TestRegionLookup::leavingATypedField()
{
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(QString, regionFile);
    QFETCH(QString, regionText);
    QFETCH(QString, territoryText);
    QFETCH(QString, municipalityText);
    QFETCH(QString, boxes);

    Session s;
    QVERIFY(s.active);
    s.typeInto(s.field(field), keys);

    // Only Tab rows must have moved the focus away; Enter rows may keep it.
    if (keys.endsWith(u"<Tab>"))
        QVERIFY2(!s.field(field)->hasFocus(), "the field was left");
    QCOMPARE(s.lookup.regionFileName(), regionFile);
    QCOMPARE(s.window.ComboBox4->currentText(), regionText);
    // Every row's regionFile is a fixture key with territories, so first() below has an item to
    // return.
    const QStringList territories = fixtures().value(regionFile).territories;
    QCOMPARE(s.window.Comboku->count(), territories.size());
    QCOMPARE(s.window.Comboku->itemText(0), territories.first());
    QCOMPARE(s.window.Comboku->currentText(), territoryText);
    // indexOf returns -1 for texts that are not items, such as "Bo", "Xy" or an empty string,
    // which is the index expected when nothing was picked.
    QCOMPARE(s.window.Comboku->currentIndex(), territories.indexOf(territoryText));
    QCOMPARE(s.window.Comboob->currentText(), municipalityText);
    QCOMPARE(s.boxes(), boxes);
    VERIFY_DIALOGS(s.dialogs);
}

// A reopened job: its texts stand in the fields with no item selected, and
// tabbing through them must leave every value exactly as stored.
void TestRegionLookup::fieldsNotTypedInPickNothingOnLeaving()
{
    // The texts below are written and restored as a job open would do, before any Tab is pressed.
    Session s;
    QVERIFY(s.active);
    s.window.ComboBox4->setEditText(u"Prahu"_s);
    s.window.Comboku->setEditText(u"borek"_s);  // an item, spelt otherwise
    s.window.Comboob->setEditText(u"Adamov"_s); // another line's item
    for (int k = 0; k < 6; ++k)
        s.window.Editcku[k]->setText(QString::number(k));
    s.lookup.restoreForJob();
    const QString kp = s.window.Editkp->text();
    const QString km = s.window.ComboKM->currentText();

    s.window.ComboBox4->setFocus(Qt::MouseFocusReason);
    // Twelve Tab presses starting on the region field carry the focus out of each lookup field it
    // passes; none of those departures may pick, load or write anything.
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);

    QCOMPARE(s.lookup.regionFileName(), u"praha.txt"_s);
    QCOMPARE(s.window.ComboBox4->currentText(), u"Prahu"_s);
    QCOMPARE(s.window.Comboku->currentText(), u"borek"_s);
    QCOMPARE(s.window.Comboku->currentIndex(), -1);
    QCOMPARE(s.window.Comboob->currentText(), u"Adamov"_s);
    QCOMPARE(s.boxes(), u"0|1|2|3|4|5"_s);
    QCOMPARE(s.window.Editkp->text(), kp);
    QCOMPARE(s.window.ComboKM->currentText(), km);
    VERIFY_DIALOGS(s.dialogs);
}

// Text typed before a job was opened is gone with the job's values: leaving the
// field afterwards must not pick the job's territory.
void TestRegionLookup::jobOpenedWhileTypingPicksNothingOnLeaving()
{
    // Typing "Bor" leaves a pending typed text in the territory field. The job's text then
    // replaces it while the field still has the focus.
    Session s;
    QVERIFY(s.active);
    s.typeInto(s.window.Comboku, u"Bor"_s);
    s.window.Comboku->setEditText(u"Adamov"_s);
    for (int k = 0; k < 6; ++k)
        s.window.Editcku[k]->setText(QString::number(k));
    s.lookup.restoreForJob();
    // The restore must not take the focus away, so the following leave happens from the field that
    // had been typed into.
    QVERIFY(s.window.Comboku->hasFocus());
    s.window.elsewhere->setFocus();
    // Adamov is an item, yet leaving after the restore keeps it unselected and keeps the job's
    // boxes and workplace.
    QCOMPARE(s.window.Comboku->currentText(), u"Adamov"_s);
    QCOMPARE(s.window.Comboku->currentIndex(), -1);
    QCOMPARE(s.boxes(), u"0|1|2|3|4|5"_s);
    QCOMPARE(s.window.Editkp->text(), u"Jindřichův Hradec"_s);
    VERIFY_DIALOGS(s.dialogs);
}

// Each row runs a key script with or without focus on a field and expects the three field texts
// afterwards.
void TestRegionLookup::arrowsAndWheel_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("focused"); // whether the field keeps the focus for the last step
    QTest::addColumn<QString>("regionText");
    QTest::addColumn<QString>("territoryText");
    QTest::addColumn<QString>("municipalityText");

    const QString kraj = u"Jihočeský kraj"_s;
    // Down after a typed start moves to the item that start matches, not to the item below the top
    // of the list.
    QTest::newRow("region: Down after Pra goes to Prahu")
        << u"region"_s << u"Pra<Down>"_s << true << u"Prahu"_s << QString() << QString();
    // "Krá" matches Královéhradecký kraj, and Up goes to the item before it, Karlovarský kraj.
    QTest::newRow("region: Up after Krá goes to the region before")
        << u"region"_s << u"Krá<Up>"_s << true << u"Karlovarský kraj"_s << QString() << QString();
    QTest::newRow("region: wheel after the start of a name goes to it")
        << u"region"_s << u"kar<WheelDown>"_s << true << u"Karlovarský kraj"_s << QString()
        << QString();
    // With the focus on elsewhere, wheel events on the region combo must not change the region or
    // the earlier Borek pick.
    QTest::newRow("region: wheel without the focus changes nothing")
        << u"region"_s << u"<WheelDown><WheelDown>"_s << false << kraj << u"Borek"_s << u"Borek"_s;
    QTest::newRow("territory: wheel without the focus changes nothing")
        << u"territory"_s << u"<WheelUp>"_s << false << kraj << u"Borek"_s << u"Borek"_s;
    // Down after "Bor" lands on municipality Borek, and the territory follows to Borek on the same
    // line.
    QTest::newRow("municipality: Down after Bor goes to Borek, not to the top")
        << u"municipality"_s << u"Bor<Down>"_s << true << kraj << u"Borek"_s << u"Borek"_s;
    QTest::newRow("municipality: Up after Lhota")
        << u"municipality"_s << u"Lhota<Up>"_s << true << kraj << u"Čejkovice"_s << u"Borek"_s;
    // A text that starts no item moves nowhere; the territory text, cleared by the typing, stays
    // empty.
    QTest::newRow("municipality: text naming nothing moves nowhere")
        << u"municipality"_s << u"Xy<Down>"_s << true << kraj << QString() << u"Xy"_s;
    QTest::newRow("territory: wheel from a typed whole name goes to the next one")
        << u"territory"_s << u"Lhota<WheelDown>"_s << true << kraj << u"Lhota u Kamenice"_s
        << u"Kamenice"_s;
    QTest::newRow("territory: Down from a picked item goes to the next item")
        << u"territory"_s << u"<Down>"_s << true << kraj << u"Čejkovice"_s << u"Borek"_s;
}

// Starts from a picked Borek, then runs the row's script either in the focused target or with the
// focus on elsewhere.
void TestRegionLookup::arrowsAndWheel()
{
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(bool, focused);
    QFETCH(QString, regionText);
    QFETCH(QString, territoryText);
    QFETCH(QString, municipalityText);

    Session s;
    QVERIFY(s.active);
    // Borek picked from the list, as a start that a stray step would spoil.
    s.window.Comboku->setCurrentIndex(1);
    // Emitted by hand as pick() does, so the lookup treats it as a user's pick.
    emit s.window.Comboku->activated(1);
    QComboBox* target = s.field(field);
    if (focused) {
        target->setFocus(Qt::MouseFocusReason);
        // Scripts that begin with text replace the field's contents; scripts that begin with a key
        // act on the picked Borek as it stands.
        if (!keys.startsWith(u'<'))
            target->lineEdit()->selectAll();
        s.keys(target, keys);
    } else {
        // Keys go to elsewhere as the focused widget, while the wheel tokens still reach the
        // target directly.
        s.window.elsewhere->setFocus();
        s.keys(target, keys);
    }
    QCOMPARE(s.window.ComboBox4->currentText(), regionText);
    QCOMPARE(s.window.Comboku->currentText(), territoryText);
    QCOMPARE(s.window.Comboob->currentText(), municipalityText);
    VERIFY_DIALOGS(s.dialogs);
}

// Each row types into the territory field and gives the entries the search drop-down must offer
// and the text the field must show.
void TestRegionLookup::searchOffersTerritories_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<QString>("shown"); // text of the field

    // The ASCII "pribr" matches both Příbram entries. The entry whose name starts with the text
    // comes before the one containing it, and the field shows no completion.
    QTest::newRow("pribr finds both Příbram entries, the name's start first")
        << u"pribr"_s << QStringList{u"Příbram"_s, u"Lhota u Příbramě"_s} << u"pribr"_s;
    QTest::newRow("a part inside a name") << u"bras"_s << QStringList{u"Zbraslav"_s} << u"bras"_s;
    // "Lh" starts three names, and the field is completed to the first of them, Lhota.
    QTest::newRow("typing the start completes the best entry")
        << u"Lh"_s << QStringList{u"Lhota"_s, u"Lhota u Kamenice"_s, u"Lhota u Příbramě"_s}
        << u"Lhota"_s;
    // The first Down highlights Lhota and the second Lhota u Kamenice, and the field shows the
    // highlighted entry.
    QTest::newRow("Down moves within the Lhota entries")
        << u"Lhota<Down><Down>"_s
        << QStringList{u"Lhota"_s, u"Lhota u Kamenice"_s, u"Lhota u Příbramě"_s}
        << u"Lhota u Kamenice"_s;
    QTest::newRow("Esc closes the drop-down") << u"pribr<Esc>"_s << QStringList{} << u"pribr"_s;
    QTest::newRow("nothing found, no drop-down") << u"xyz"_s << QStringList{} << u"xyz"_s;
    // The first Backspace removes Adamov's completion and two more delete "ad", leaving an empty
    // field and no drop-down.
    QTest::newRow("text deleted, no drop-down")
        << u"ad<BS><BS><BS>"_s << QStringList{} << QString();
    QTest::newRow("deleting the completion keeps the typed letters")
        << u"ad<BS>"_s << QStringList{u"Adamov"_s} << u"ad"_s;
}

// Types the row's keys into a fresh Session and compares the offered entries and the field text.
void TestRegionLookup::searchOffersTerritories()
{
    QFETCH(QString, keys);
    QFETCH(QStringList, offered);
    QFETCH(QString, shown);

    Session s;
    QVERIFY(s.active);
    s.typeInto(s.window.Comboku, keys);
    QCOMPARE(s.offered(), offered);
    QCOMPARE(s.window.Comboku->currentText(), shown);
    // Only picking picks: nothing is selected while the user searches.
    QCOMPARE(s.window.Comboku->currentIndex(), -1);
    QCOMPARE(s.boxes(), u"|||||"_s);
    QVERIFY(s.window.Comboku->hasFocus());
    VERIFY_DIALOGS(s.dialogs);
}

// Each row types a search, optionally clicks a drop-down row, and expects the picked territory and
// its code boxes.
void TestRegionLookup::pickingFromTheSearch_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("clickRow"); // -1: no click
    QTest::addColumn<QString>("territoryText");
    QTest::addColumn<QString>("boxes");

    QTest::newRow("Down and Enter")
        << u"pribr<Down><Enter>"_s << -1 << u"Příbram"_s << u"1|1|1|1|1|4"_s;
    QTest::newRow("Down twice and Tab")
        << u"pribr<Down><Down><Tab>"_s << -1 << u"Lhota u Příbramě"_s << u"1|1|1|1|1|3"_s;
    QTest::newRow("a click on the second entry")
        << u"pribr"_s << 1 << u"Lhota u Příbramě"_s << u"1|1|1|1|1|3"_s;
    // With no entry highlighted, Up wraps to the last entry offered for "lhota u", which is Lhota
    // u Příbramě.
    QTest::newRow("Up from nothing goes to the last entry")
        << u"lhota u<Up><Enter>"_s << -1 << u"Lhota u Příbramě"_s << u"1|1|1|1|1|3"_s;
}

// After the keys, an optional click on a row's centre in the popup's viewport stands for a mouse
// pick.
void TestRegionLookup::pickingFromTheSearch()
{
    QFETCH(QString, keys);
    QFETCH(int, clickRow);
    QFETCH(QString, territoryText);
    QFETCH(QString, boxes);

    Session s;
    QVERIFY(s.active);
    s.typeInto(s.window.Comboku, keys);
    if (clickRow >= 0) {
        SearchPopup& popup = s.lookup.territorySearch();
        QVERIFY(popup.isVisible());
        const QRect row = popup.visualItemRect(popup.item(clickRow));
        QTest::mouseClick(popup.viewport(), Qt::LeftButton, {}, row.center());
    }
    QCOMPARE(s.window.Comboku->currentText(), territoryText);
    QCOMPARE(s.window.Comboku->currentIndex(),
             fixtures().value(u"jihocesky.txt"_s).territories.indexOf(territoryText));
    QCOMPARE(s.boxes(), boxes);
    QCOMPARE(s.window.Comboob->currentText(), u"Příbram"_s);
    QVERIFY(!s.lookup.territorySearch().isVisible());
    VERIFY_DIALOGS(s.dialogs);
}

// Where the window system gives the keyboard to the window under the pointer,
// the drop-down receives the keys typed over it: they still reach the field.
void TestRegionLookup::keysOverTheDropDownReachTheField()
{
    // Typing "pri" opens the drop-down. The rest of the keys are sent to the popup itself and must
    // edit and navigate as if sent to the field.
    Session s;
    QVERIFY(s.active);
    s.typeInto(s.window.Comboku, u"pri"_s);
    SearchPopup& popup = s.lookup.territorySearch();
    QVERIFY(popup.isVisible());
    QTest::keyClicks(&popup, "br");
    QCOMPARE(s.window.Comboku->currentText(), u"pribr"_s);
    QCOMPARE(s.offered(), (QStringList{u"Příbram"_s, u"Lhota u Příbramě"_s}));
    // From no highlight, two Downs reach the second entry, Lhota u Příbramě, whose code fills
    // 1|1|1|1|1|3.
    QTest::keyClick(&popup, Qt::Key_Down);
    QTest::keyClick(&popup, Qt::Key_Down);
    QTest::keyClick(&popup, Qt::Key_Return);
    QCOMPARE(s.window.Comboku->currentText(), u"Lhota u Příbramě"_s);
    QCOMPARE(s.boxes(), u"1|1|1|1|1|3"_s);
    QVERIFY(!popup.isVisible());
    VERIFY_DIALOGS(s.dialogs);
}

// One row places the window with room below the field, the other so close to the bottom that the
// drop-down must open above.
void TestRegionLookup::dropDownStaysOnTheScreen_data()
{
    QTest::addColumn<bool>("nearBottom");
    QTest::newRow("room below the field: under it") << false;
    QTest::newRow("field near the screen's bottom: above it") << true;
}

// Moves the window, opens the drop-down with "o", and checks the popup's place, width and overlap
// against the field in global coordinates.
void TestRegionLookup::dropDownStaysOnTheScreen()
{
    QFETCH(bool, nearBottom);
    Session s;
    QVERIFY(s.active);
    // availableGeometry leaves out screen areas reserved by the desktop, such as task bars.
    const QRect screen = s.window.screen()->availableGeometry();
    // Near the bottom, the window's frame ends 5 pixels above the available bottom, leaving too
    // little room below the field.
    const QPoint place(screen.left() + 10,
                       nearBottom ? screen.bottom() - s.window.frameGeometry().height() - 5
                                  : screen.top() + 10);
    s.window.move(place);
    // Window managers can apply a move later, so the position is polled until it matches.
    QTRY_COMPARE(s.window.pos(), place);
    // "o" occurs in several territory names, so the drop-down is expected to be visible.
    s.typeInto(s.window.Comboku, u"o"_s);
    const SearchPopup& popup = s.lookup.territorySearch();
    QVERIFY(popup.isVisible());
    const QRect field(s.window.Comboku->mapToGlobal(QPoint()), s.window.Comboku->size());
    QVERIFY2(screen.contains(popup.geometry()), "the whole drop-down is on the screen");
    // QRect's bottom() is top + height - 1, so +1 expresses that the popup and the field touch
    // without overlapping.
    if (nearBottom)
        QCOMPARE(popup.geometry().bottom() + 1, field.top());
    else
        QCOMPARE(popup.geometry().top(), field.bottom() + 1);
    // The drop-down must be exactly as wide as the field.
    QCOMPARE(popup.width(), field.width());
    // The field stays usable: the drop-down covers none of it.
    QVERIFY(!popup.geometry().intersects(field));
}

// Each row enters a code either into the territory field or one character per box, and expects the
// region, texts and boxes afterwards.
void TestRegionLookup::codePicksItsTerritory_data()
{
    QTest::addColumn<QString>("where"); // "territory" or "boxes"
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("regionText");
    QTest::addColumn<QString>("territoryText");
    QTest::addColumn<QString>("municipalityText");
    QTest::addColumn<QString>("boxes");

    // A code found in another region's list is expected to switch the region to Prahu and select
    // that line, Staré Město.
    QTest::newRow("territory field, code in another region")
        << u"territory"_s << u"600001"_s << u"Prahu"_s << u"Staré Město"_s << u"Praha"_s
        << u"6|0|0|0|0|1"_s;
    QTest::newRow("territory field, code in the loaded region")
        << u"territory"_s << u"111113"_s << u"Jihočeský kraj"_s << u"Lhota u Příbramě"_s
        << u"Příbram"_s << u"1|1|1|1|1|3"_s;
    QTest::newRow("territory field, longer code line")
        << u"territory"_s << u"987654"_s << u"Jihočeský kraj"_s << u"Čejkovice"_s << u"Borek"_s
        << u"9|8|7|6|5|4"_s;
    // A code found nowhere stays as typed text, with no municipality and empty boxes.
    QTest::newRow("territory field, unknown code stays typed")
        << u"territory"_s << u"999999"_s << u"Jihočeský kraj"_s << u"999999"_s << QString()
        << u"|||||"_s;
    QTest::newRow("six code boxes, code in another region")
        << u"boxes"_s << u"727181"_s << u"Prahu"_s << u"Nové Město"_s << u"Praha"_s
        << u"7|2|7|1|8|1"_s;
    // Six boxes naming no code stay filled and select nothing.
    QTest::newRow("six code boxes, unknown code")
        << u"boxes"_s << u"999999"_s << u"Jihočeský kraj"_s << QString() << QString()
        << u"9|9|9|9|9|9"_s;
    // Only five boxes are filled, so no lookup happens and the sixth box stays empty.
    QTest::newRow("five code boxes are no code") << u"boxes"_s << u"60000"_s << u"Jihočeský kraj"_s
                                                 << QString() << QString() << u"6|0|0|0|0|"_s;
}

// Enters the code as the row says and checks the region, the loaded file and the three outputs.
void TestRegionLookup::codePicksItsTerritory()
{
    QFETCH(QString, where);
    QFETCH(QString, code);
    QFETCH(QString, regionText);
    QFETCH(QString, territoryText);
    QFETCH(QString, municipalityText);
    QFETCH(QString, boxes);

    Session s;
    QVERIFY(s.active);
    if (where == u"territory") {
        // The code typed into the territory field goes through the same search path as a name.
        s.typeInto(s.window.Comboku, code);
    } else {
        // Each character goes into its own box, with the box focused as Tab would focus it.
        for (int k = 0; k < code.size(); ++k) {
            s.window.Editcku[k]->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(s.window.Editcku[k], code.mid(k, 1));
        }
    }
    QCOMPARE(s.window.ComboBox4->currentText(), regionText);
    // The expected file is derived through RegionTable from the expected region text, not written
    // as a literal.
    QCOMPARE(s.lookup.regionFileName(), RegionTable::fileName(RegionTable::find(regionText)));
    QCOMPARE(s.window.Comboku->currentText(), territoryText);
    QCOMPARE(s.window.Comboob->currentText(), municipalityText);
    QCOMPARE(s.boxes(), boxes);
    VERIFY_DIALOGS(s.dialogs);
}

// Each row picks a line by typing into the territory field, or by picking a municipality, and
// expects the workplace and sheet it sets.
void TestRegionLookup::pickSetsWorkplaceAndMapSheet_data()
{
    QTest::addColumn<QString>("keys");     // into the territory field
    QTest::addColumn<int>("municipality"); // picked from the list afterwards; -1: none
    QTest::addColumn<QString>("workplace");
    QTest::addColumn<QString>("sheet");

    const QString kp = u"Jindřichův Hradec"_s;
    QTest::newRow("digital map") << u"Adam<Enter>"_s << -1 << u"České Budějovice"_s << u"DKM"_s;
    QTest::newRow("digitised map") << u"Borek<Tab>"_s << -1 << u"Tábor"_s << u"KMD"_s;
    // Čejkovice's line has an empty workplace and map kind L, so Editkp and the sheet stay at
    // their starting values.
    QTest::newRow("other map kind and no workplace leave both")
        << u"Čejk<Tab>"_s << -1 << kp << u"V.S."_s;
    QTest::newRow("picked from the search")
        << u"pribr<Down><Enter>"_s << -1 << u"Příbram"_s << u"DKM"_s;
    QTest::newRow("picked by code") << u"111112"_s << -1 << u"Písek"_s << u"KMD"_s;
    QTest::newRow("picking a municipality") << QString() << 0 << u"České Budějovice"_s << u"DKM"_s;
    // "Lhota u" only opens the search without picking, so neither control changes.
    QTest::newRow("typing alone changes neither") << u"Lhota u"_s << -1 << kp << u"V.S."_s;
    // Code 600001 switches to praha.txt, which has no pracoviste or mapy file, so both keep their
    // starting values.
    QTest::newRow("a region without the lists changes neither")
        << u"600001"_s << -1 << kp << u"V.S."_s;
}

// Checks that a restore alone leaves the workplace and sheet, then applies the row's typing or
// municipality pick and checks them.
void TestRegionLookup::pickSetsWorkplaceAndMapSheet()
{
    QFETCH(QString, keys);
    QFETCH(int, municipality);
    QFETCH(QString, workplace);
    QFETCH(QString, sheet);

    Session s;
    QVERIFY(s.active);
    // Loading and restoring lists touches neither.
    s.lookup.restoreForJob();
    // The Session constructor already loaded the lists, so these checks cover both loading and the
    // restore.
    QCOMPARE(s.window.Editkp->text(), u"Jindřichův Hradec"_s);
    QCOMPARE(s.window.ComboKM->currentText(), u"V.S."_s);

    if (!keys.isEmpty())
        s.typeInto(s.window.Comboku, keys);
    if (municipality >= 0) {
        // Picked the way pick() does, with the index set before activated is emitted.
        s.window.Comboob->setCurrentIndex(municipality);
        emit s.window.Comboob->activated(municipality);
    }
    QCOMPARE(s.window.Editkp->text(), workplace);
    QCOMPARE(s.window.ComboKM->currentText(), sheet);
    VERIFY_DIALOGS(s.dialogs);
}

// QTEST_MAIN creates the QApplication the widgets need and runs every private slot; the moc
// include compiles the meta-object code for the Q_OBJECT class defined in this file.
QTEST_MAIN(TestRegionLookup)
#include "tst_regionlookup.moc"
