#include "regionlookup.h"

#include "comboitems.h"
#include "combostep.h"
#include "commanderror.h"
#include "linefile.h"
#include "nopickonleave.h"
#include "regioncodes.h"
#include "regiontable.h"
#include "searchpopup.h"
#include "territorymatch.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

NoPickOnLeave* makeTypable(QComboBox& combo)
{
    combo.setEditable(true);
    // Typed text never becomes an item: the regions are a fixed table, and the
    // territory and municipality lists are parallel line by line.
    combo.setInsertPolicy(QComboBox::NoInsert);
    new ComboStep(&combo);
    return new NoPickOnLeave(&combo);
}

// A list shipped beside the three lists of a region, or nothing: older program
// folders and lists made by hand do not have it.
QStringList optionalList(const QString& path)
{
    try {
        return LineFile::readLines(path);
    } catch (const CommandError&) {
        return {};
    }
}

// The map sheet kind offered for a territory whose map ČÚZK codes as kind.
QString mapSheetFor(const QString& kind)
{
    if (kind == u"D")
        return QStringLiteral("DKM");
    if (kind == u"K")
        return QStringLiteral("KMD");
    return {};
}

// Index of the item whose whole text is text, in any letter case, or -1.
int wholeItem(const QComboBox& combo, const QString& text)
{
    return text.isEmpty() ? -1 : combo.findText(text, Qt::MatchFixedString);
}

} // namespace

RegionLookup::RegionLookup(ProgramFolder folder, Dialogs& dialogs, const RegionWidgets& widgets,
                           QObject* parent)
    : QObject(parent), m_folder(std::move(folder)), m_dialogs(dialogs), m_widgets(widgets)
{
    Q_ASSERT(m_widgets.ComboBox4 && m_widgets.ComboBox1 && m_widgets.Comboku && m_widgets.Comboob);
    for (QLineEdit* box : m_widgets.Editcku)
        Q_ASSERT(box);

    m_regionLeave = makeTypable(*m_widgets.ComboBox4);
    m_territoryLeave = makeTypable(*m_widgets.Comboku);
    makeTypable(*m_widgets.Comboob);
    ComboItems::replace(*m_widgets.ComboBox4, RegionTable::names());

    // The territory field completes and searches by itself (see territoryTyped);
    // Qt's own completion would fight it.
    m_widgets.Comboku->setCompleter(nullptr);
    m_search = new SearchPopup(m_widgets.Comboku);
    connect(m_search, &SearchPopup::picked, this, &RegionLookup::pickTerritoryAt);
    connect(m_search, &SearchPopup::highlighted, this, [this](int, const QString& text) {
        // The field shows the highlighted territory; leaving or Enter picks it.
        m_widgets.Comboku->lineEdit()->setText(text);
    });
    m_widgets.Comboku->installEventFilter(this);
    m_widgets.Comboku->lineEdit()->installEventFilter(this);

    // Text typed into the region field loads nothing until an item is picked
    // (Enter, the list, or leaving the field on a region's whole name).
    connect(m_widgets.ComboBox4, &QComboBox::activated, this, &RegionLookup::regionPicked);
    connect(m_widgets.ComboBox4->lineEdit(), &QLineEdit::textEdited, this,
            [this] { ComboItems::deselectKeepingText(*m_widgets.ComboBox4); });
    m_regionLeave->onLeaveAfterTyping([this] { regionLeftAfterTyping(); });
    connect(m_widgets.Comboku, &QComboBox::activated, m_search, &QWidget::hide);
    connect(m_widgets.Comboku, &QComboBox::activated, this, &RegionLookup::territoryPicked);
    connect(m_widgets.Comboku->lineEdit(), &QLineEdit::textEdited, this,
            &RegionLookup::territoryTyped);
    m_territoryLeave->onLeaveAfterTyping([this] { territoryLeftAfterTyping(); });
    connect(m_widgets.Comboob, &QComboBox::activated, this, &RegionLookup::municipalityPicked);
    connect(m_widgets.Comboob->lineEdit(), &QLineEdit::textEdited, this,
            &RegionLookup::municipalityTyped);
    for (QLineEdit* box : m_widgets.Editcku)
        connect(box, &QLineEdit::textEdited, this, &RegionLookup::codeBoxTyped);
}

RegionLookup::~RegionLookup()
{
    // Their handlers call back into this object; a focus change while the
    // window is taken down must find none.
    for (NoPickOnLeave* watcher : {m_regionLeave.data(), m_territoryLeave.data()}) {
        if (watcher)
            watcher->onLeaveAfterTyping({});
    }
}

void RegionLookup::loadOnShow()
{
    try {
        loadRegionLists(RegionBy::Text, LoadMode::Fresh);
    } catch (const CommandError&) {
        // Nothing is reported at start (there may be no region yet); the user
        // still starts in the territory field.
        m_widgets.Comboku->setFocus(Qt::OtherFocusReason);
    }
}

void RegionLookup::restoreForJob()
{
    try {
        loadRegionLists(RegionBy::Text, LoadMode::Restore);
    } catch (const CommandError&) {
        // Opening the job goes on; the job's texts are in the fields either way.
    }
}

void RegionLookup::regionPicked()
{
    runCommand(m_dialogs, [this] { loadRegionLists(RegionBy::Position, LoadMode::Fresh); });
}

void RegionLookup::loadRegionLists(RegionBy by, LoadMode mode)
{
    determineRegion(by);
    m_search->hide();
    // The fields now hold what the program put there (a job's values, or
    // nothing): leaving them later is no pick.
    m_regionLeave->forgetTyping();
    m_territoryLeave->forgetTyping();
    m_foldedStale = true;
    loadDetails();
    if (mode == LoadMode::Fresh) {
        ComboItems::clear(*m_widgets.ComboBox1);
        ComboItems::clear(*m_widgets.Comboku);
        ComboItems::clear(*m_widgets.Comboob);
    }
    // Each list is replaced as soon as its file is read, so a failure leaves
    // the lists before it loaded and the ones after it as they were.
    ComboItems::replace(*m_widgets.ComboBox1,
                        LineFile::readLines(listFile(QStringLiteral("cisla"))));
    ComboItems::replace(*m_widgets.Comboku, LineFile::readLines(listFile(QStringLiteral("ku"))));
    ComboItems::replace(*m_widgets.Comboob, LineFile::readLines(listFile(QStringLiteral("obce"))));
    m_widgets.Comboku->setFocus(Qt::OtherFocusReason);
}

void RegionLookup::determineRegion(RegionBy by)
{
    QComboBox& regions = *m_widgets.ComboBox4;
    const int position = by == RegionBy::Position ? regions.currentIndex()
                                                  : RegionTable::find(regions.currentText());
    if (position < 0)
        return; // no region named: the previous region's lists are loaded again
    m_regionFileName = RegionTable::fileName(position);

    // An older spelling found the region; from now on it is shown, stored and
    // printed as the table spells it.
    const QString name = RegionTable::regions().at(position).name;
    if (regions.currentText() != name) {
        const QSignalBlocker blocker(&regions);
        regions.setEditText(name);
    }
}

QString RegionLookup::listFile(const QString& kind) const
{
    return listFile(m_folder, kind, m_regionFileName);
}

QString RegionLookup::listFile(const ProgramFolder& folder, const QString& kind,
                               const QString& regionFileName)
{
    // With no region file name yet this names the folder itself, which cannot
    // be read as a list.
    return folder.file(kind + u'/' + regionFileName);
}

QStringList RegionLookup::filesOfRegion(const ProgramFolder& folder, const QString& text)
{
    const int position = RegionTable::find(text);
    if (position < 0)
        return {};
    const QString fileName = RegionTable::fileName(position);
    QStringList files;
    // loadDetails(), then the three lists.
    for (const char* kind : {"pracoviste", "mapy", "cisla", "ku", "obce"})
        files << listFile(folder, QString::fromLatin1(kind), fileName);
    return files;
}

void RegionLookup::territoryPicked()
{
    const int position = m_widgets.Comboku->currentIndex();
    ComboItems::selectOrDeselect(*m_widgets.Comboob, position);
    ComboItems::selectOrDeselect(*m_widgets.ComboBox1, position);
    fillCodeBoxes(position);
    takeTerritoryDetails(position);
}

void RegionLookup::municipalityPicked()
{
    const int position = m_widgets.Comboob->currentIndex();
    ComboItems::selectOrDeselect(*m_widgets.Comboku, position);
    ComboItems::selectOrDeselect(*m_widgets.ComboBox1, position);
    fillCodeBoxes(position);
    takeTerritoryDetails(position);
}

void RegionLookup::loadDetails()
{
    m_workplaces = optionalList(listFile(QStringLiteral("pracoviste")));
    m_mapKinds = optionalList(listFile(QStringLiteral("mapy")));
}

void RegionLookup::takeTerritoryDetails(int position)
{
    if (position < 0)
        return;
    const QString workplace = m_workplaces.value(position).trimmed();
    if (m_widgets.Editkp && !workplace.isEmpty())
        m_widgets.Editkp->setText(workplace);
    const QString sheet = mapSheetFor(m_mapKinds.value(position).trimmed());
    if (m_widgets.ComboKM && !sheet.isEmpty()) {
        QComboBox& sheets = *m_widgets.ComboKM;
        const int item = sheets.findText(sheet, Qt::MatchExactly);
        if (item >= 0)
            ComboItems::selectOrDeselect(sheets, item);
        else if (sheets.isEditable())
            sheets.setEditText(sheet);
    }
}

void RegionLookup::territoryTyped(const QString& text)
{
    // Typing leaves no territory selected, whatever the text now reads.
    ComboItems::deselectKeepingText(*m_widgets.Comboku);
    territoryPicked();
    if (TerritoryMatch::isTerritoryCode(text) && pickByCode(text))
        return;
    offerTerritories(text);
}

void RegionLookup::offerTerritories(const QString& text)
{
    const QComboBox& territories = *m_widgets.Comboku;
    if (m_foldedStale) {
        m_foldedNames.clear();
        for (int i = 0; i < territories.count(); ++i)
            m_foldedNames << TerritoryMatch::fold(territories.itemText(i));
        m_foldedStale = false;
    }
    const QList<int> matches = TerritoryMatch::find(m_foldedNames, text);
    QStringList names;
    for (int position : matches)
        names << territories.itemText(position);
    completeInline(text, matches);
    m_search->offer(names, matches);
}

void RegionLookup::completeInline(const QString& text, const QList<int>& matches)
{
    QLineEdit& edit = *m_widgets.Comboku->lineEdit();
    // Only typing at the end completes; after a deletion the completed part
    // would otherwise come straight back.
    if (m_deleting || matches.isEmpty() || edit.cursorPosition() != text.size())
        return;
    const QString best = m_widgets.Comboku->itemText(matches.first());
    if (best.size() <= text.size() || !best.startsWith(text, Qt::CaseInsensitive))
        return;
    // The user's letters stay as typed; the rest of the name is selected, so
    // that the next letter replaces it.
    edit.setText(text + best.mid(text.size()));
    edit.setSelection(int(edit.text().size()), -int(best.size() - text.size()));
}

void RegionLookup::pickTerritoryAt(int position)
{
    m_search->hide();
    QComboBox& territories = *m_widgets.Comboku;
    if (position < 0 || position >= territories.count())
        return;
    ComboItems::selectOrDeselect(territories, position);
    emit territories.activated(position);
}

void RegionLookup::territoryLeftAfterTyping()
{
    m_search->hide();
    const int position = wholeItem(*m_widgets.Comboku, m_widgets.Comboku->currentText());
    if (position >= 0)
        pickTerritoryAt(position);
    // Any other text stays, with no territory, municipality or code.
}

void RegionLookup::regionLeftAfterTyping()
{
    QComboBox& regions = *m_widgets.ComboBox4;
    const int position = wholeItem(regions, regions.currentText());
    if (position >= 0) {
        regions.setCurrentIndex(position);
        emit regions.activated(position);
        return;
    }
    // Text naming no region: the field goes back to the region whose lists
    // are loaded, so that it never shows one thing while holding another.
    // Before any region was loaded the text stays; it names no region.
    const QList<RegionTable::Region>& table = RegionTable::regions();
    for (int i = 0; i < int(table.size()); ++i) {
        if (table.at(i).fileName == m_regionFileName) {
            const QSignalBlocker blocker(&regions);
            regions.setCurrentIndex(i);
            regions.setEditText(table.at(i).name);
            return;
        }
    }
}

bool RegionLookup::pickByCode(const QString& code)
{
    const std::optional<RegionCodes::Place> place = RegionCodes::find(m_folder, code);
    if (!place)
        return false;
    m_search->hide();
    if (RegionTable::fileName(place->region) != m_regionFileName ||
        m_widgets.ComboBox1->count() == 0) {
        QComboBox& regions = *m_widgets.ComboBox4;
        {
            const QSignalBlocker blocker(&regions);
            regions.setCurrentIndex(place->region);
        }
        bool loaded = false;
        runCommand(m_dialogs, [this, &loaded] {
            loadRegionLists(RegionBy::Position, LoadMode::Fresh);
            loaded = true;
        });
        if (!loaded)
            return true;
    }
    const QComboBox& codes = *m_widgets.ComboBox1;
    for (int i = 0; i < codes.count(); ++i) {
        if (codes.itemText(i).left(6) == code) {
            pickTerritoryAt(i);
            return true;
        }
    }
    return true;
}

void RegionLookup::codeBoxTyped()
{
    QString code;
    for (const QLineEdit* box : m_widgets.Editcku)
        code += box->text();
    if (TerritoryMatch::isTerritoryCode(code))
        pickByCode(code);
}

bool RegionLookup::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        // Also when the field's own list opens: one drop-down at a time.
        m_search->hide();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    m_deleting = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete;
    if (!m_search->isVisible())
        return false;
    switch (key->key()) {
    case Qt::Key_Down:
        m_search->moveHighlight(1);
        return true;
    case Qt::Key_Up:
        m_search->moveHighlight(-1);
        return true;
    case Qt::Key_PageDown:
        m_search->moveHighlight(10);
        return true;
    case Qt::Key_PageUp:
        m_search->moveHighlight(-10);
        return true;
    case Qt::Key_Escape:
        m_search->hide();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (const int position = m_search->highlightedPosition(); position >= 0) {
            pickTerritoryAt(position);
            return false; // Enter still moves on along the focus chain
        }
        territoryLeftAfterTyping();
        return false;
    default:
        return false;
    }
}

void RegionLookup::municipalityTyped()
{
    ComboItems::deselectKeepingText(*m_widgets.Comboob);
    municipalityPicked();
}

void RegionLookup::fillCodeBoxes(int position)
{
    const QComboBox& codes = *m_widgets.ComboBox1;
    // Only the first six characters are the territory code; a shorter code
    // empties the boxes it does not reach, no code empties all six.
    const QString code =
        position >= 0 && position < codes.count() ? codes.itemText(position) : QString();
    for (qsizetype k = 0; k < qsizetype(m_widgets.Editcku.size()); ++k)
        m_widgets.Editcku[k]->setText(k < code.size() ? QString(code.at(k)) : QString());
}
