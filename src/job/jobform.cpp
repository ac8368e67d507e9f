#include "jobform.h"

#include "linefile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QLocale>
#include <QTabWidget>

#include <QSignalBlocker>

// m_window holds a copy of the pointer struct, so the widgets it names must outlive this form.
JobForm::JobForm(const JobWindow& window, std::function<void()> restoreRegionLists)
    : m_window(window), m_restoreRegionLists(std::move(restoreRegionLists))
{
}

QList<JobForm::Field> JobForm::fields() const
{
    using E = JobFile::Encoding;
    // A reference to the stored struct, so the initializer list below reads the pointers without
    // copying the struct.
    const JobWindow& ui = m_window;
    // The order is the file's, not the window's: the record number's fifth box
    // sits among the other four, and the second line of the affected parcels
    // and the covers date come last, after the application fields.
    return {
        {E::Text, ui.Editcku1},
        {E::Text, ui.Editcku2},
        {E::Text, ui.Editcku3},
        {E::Text, ui.Editcku4},
        {E::Text, ui.Editcku5},
        {E::Text, ui.Editcku6},
        {E::Text, ui.Editcz1},
        {E::Text, ui.Editcz2},
        {E::Text, ui.Editcz3},
        {E::Text, ui.Editcz4},
        {E::Text, ui.Editcz5},
        {E::Text, ui.Editzdp},
        {E::Text, ui.Editcgp},
        {E::Text, ui.Combodz},
        {E::Text, ui.Editrok},
        {E::Text, ui.ComboKM},
        {E::Text, ui.Combozam},
        {E::Text, ui.Comboob},
        {E::Text, ui.Comboku},
        {E::Text, ui.Editkp},
        {E::Text, ui.Editobj},
        {E::Index, ui.ComboBox3},
        {E::YesNo, ui.CheckBox5},
        {E::YesNo, ui.CheckBox6},
        {E::YesNo, ui.CheckBox7},
        {E::Text, ui.ComboBox4},
        {E::Text, ui.Editovereni},
        {E::Text, ui.Editdatumovereni},
        {E::Text, ui.Editprijmeni},
        {E::Text, ui.Editjmeno},
        {E::Text, ui.Edittitulpred},
        {E::Text, ui.Edittitulza},
        {E::Text, ui.Editnarozeni},
        {E::Text, ui.Editulice},
        {E::Text, ui.Editcpce},
        {E::Text, ui.Editorient},
        {E::Text, ui.Editcastobce},
        {E::Text, ui.Editobec},
        {E::Text, ui.editpsc},
        {E::Text, ui.Editposta},
        {E::Text, ui.Editcislo},
        {E::Text, ui.Editkontakt},
        {E::Text, ui.Editprijmeni2},
        {E::Text, ui.Editjmeno2},
        {E::Text, ui.Edittitulpred2},
        {E::Text, ui.Edittitulza2},
        {E::Text, ui.Editnarozeni2},
        {E::Text, ui.Editulice2},
        {E::Text, ui.Editcpce2},
        {E::Text, ui.Editorient2},
        {E::Text, ui.Editcastobce2},
        {E::Text, ui.Editobec2},
        {E::Text, ui.editpsc2},
        {E::Text, ui.Editposta2},
        {E::Text, ui.Editdatum},
        {E::Text, ui.Editkolek},
        {E::Text, ui.Editpoplatek},
        {E::Text, ui.Editdatum2},
        {E::Text, ui.Editjmenoaprijmeni},
        {E::YesNo, ui.CheckBox8},
        {E::YesNo, ui.CheckBox9},
        {E::YesNo, ui.CheckBox10},
        {E::YesNo, ui.CheckBox11},
        {E::YesNo, ui.CheckBox19},
        {E::YesNo, ui.CheckBox20},
        {E::Text, ui.Editzdp2},
        {E::Date, ui.DateTimePicker1},
    };
}

void JobForm::watch(QObject* receiver, const std::function<void()>& changed) const
{
    // Each control gets the signals of its own type. A control of any other type would get no
    // connection, but the table holds none.
    for (const Field& field : fields()) {
        QWidget* control = field.control;
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            QObject::connect(edit, &QLineEdit::textChanged, receiver, changed);
        else if (auto* combo = qobject_cast<QComboBox*>(control)) {
            // An editable combo's text can change with no change of index, so both signals are
            // watched, and one pick may call changed twice.
            QObject::connect(combo, &QComboBox::currentIndexChanged, receiver, changed);
            QObject::connect(combo, &QComboBox::editTextChanged, receiver, changed);
        } else if (auto* box = qobject_cast<QCheckBox*>(control))
            QObject::connect(box, &QCheckBox::toggled, receiver, changed);
        else if (auto* date = qobject_cast<QDateEdit*>(control))
            QObject::connect(date, &QDateEdit::dateChanged, receiver, changed);
    }
}

JobFile::Lines JobForm::compose(const std::function<void()>& stepNotice) const
{
    JobFile::Lines lines;
    // Every Text entry is either a QLineEdit or a QComboBox, which the static_cast below relies
    // on.
    for (const Field& field : fields()) {
        switch (field.encoding) {
        case JobFile::Encoding::Text:
            if (auto* edit = qobject_cast<QLineEdit*>(field.control))
                lines.append(edit->text());
            else
                lines.append(static_cast<QComboBox*>(field.control)->currentText());
            break;
        case JobFile::Encoding::Index:
            // The stored value is the list position, not the shown text. For example, index 16 is
            // written for the entry "16", and index 1 for the entry "0".
            lines.append(
                JobFile::formatIndex(static_cast<QComboBox*>(field.control)->currentIndex()));
            break;
        case JobFile::Encoding::YesNo:
            // The caption is written, not the checked state. apply later derives the tick from it,
            // so caption "NE" reloads unticked and any other caption ticked.
            lines.append(static_cast<QCheckBox*>(field.control)->text());
            break;
        case JobFile::Encoding::Date:
            lines.append(JobFile::formatDate(static_cast<QDateEdit*>(field.control)->date()));
            break;
        }
        // Called once per line, 67 times in all, which lets a caller such as a progress bar
        // advance in step.
        if (stepNotice)
            stepNotice();
    }
    return lines;
}

QStringList JobForm::unstorableFields() const
{
    QStringList found;
    const QList<Field> all = fields();
    const JobFile::Lines lines = compose();
    for (int n = 1; n <= all.size(); ++n) {
        // Composes the lines exactly as a save would, so a field is reported in the form it would
        // be written, with the combo index and captions included.
        const QString characters = LineFile::unencodable(lines.line(n));
        if (!characters.isEmpty())
            found << QStringLiteral("„%1“: %2")
                         .arg(all.at(n - 1).control->accessibleName(), characters);
    }
    return found;
}

QString JobForm::tooLongValue(const JobFile::Lines& lines) const
{
    const QList<Field> all = fields();
    for (int n = 1; n <= all.size(); ++n) {
        const Field& field = all.at(n - 1);
        // Index, YesNo and Date values are never checked here: they have no typed length.
        if (field.encoding != JobFile::Encoding::Text)
            continue;
        const QLineEdit* edit = qobject_cast<QLineEdit*>(field.control);
        // A non-editable combo has no line edit, so edit stays null and that field is skipped.
        if (!edit)
            edit = static_cast<QComboBox*>(field.control)->lineEdit();
        const QString value = lines.line(n);
        // Worked case: a 12-character line for a field whose maxLength is 10 gives "… má v souboru
        // 12 znaků, vejde se do něj nejvýše 10." Only the first such field is reported.
        if (edit && value.size() > edit->maxLength()) {
            // The Czech locale groups digits, so a large count such as 32767 comes out with a
            // group separator.
            const QLocale czech(QLocale::Czech);
            return QStringLiteral("Pole „%1“ má v souboru %2 znaků, vejde se do něj nejvýše %3.")
                .arg(field.control->accessibleName(), czech.toString(value.size()),
                     czech.toString(edit->maxLength()));
        }
    }
    return {};
}

void JobForm::setText(QWidget* control, const QString& text)
{
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(text);
        return;
    }
    // Every non-line-edit Text control in the table is a QComboBox.
    auto* combo = static_cast<QComboBox*>(control);
    const JobWindow& ui = m_window;
    // A restored territory, municipality or region is no pick of the user:
    // nothing may look up codes or reload lists now; the region lists follow
    // once every text is back.
    const bool quiet = combo == ui.Comboku || combo == ui.Comboob || combo == ui.ComboBox4;
    // A QSignalBlocker on nullptr blocks nothing, so every other combo still signals as if typed
    // into.
    const QSignalBlocker blocker(quiet ? combo : nullptr);
    combo->setEditText(text);
}

JobForm::ApplyResult JobForm::apply(const JobFile::Lines& lines)
{
    const QList<Field> all = fields();
    for (int n = 1; n <= all.size(); ++n) {
        const Field& field = all.at(n - 1);
        const QString line = lines.line(n);
        switch (field.encoding) {
        case JobFile::Encoding::Text:
            setText(field.control, line);
            break;
        case JobFile::Encoding::Index: {
            const std::optional<int> index = JobFile::parseIndex(line);
            if (!index)
                return ApplyResult::CopiesNotANumber;
            static_cast<QComboBox*>(field.control)
                ->setCurrentIndex(JobFile::copiesSelection(*index));
            break;
        }
        case JobFile::Encoding::YesNo:
            // Only the caption: the ticks follow once every line is in.
            static_cast<QCheckBox*>(field.control)->setText(line);
            break;
        case JobFile::Encoding::Date: {
            const std::optional<QDate> date = JobFile::parseDate(line);
            // The date is the last line, so here every other field already holds its new value.
            if (!date)
                return ApplyResult::DateNotValid;
            static_cast<QDateEdit*>(field.control)->setDate(*date);
            break;
        }
        }
    }
    // Runs only after every text is in, because the reload reads the region from ComboBox4 and
    // must not wipe the restored Comboku and Comboob texts.
    restoreRegionListsGuarded();
    // The captions of all nine boxes are set by now, so each tick is taken from its own restored
    // caption.
    restoreTicks();
    m_window.PageControl1->setCurrentWidget(m_window.TabSheet1);
    return ApplyResult::Applied;
}

void JobForm::restoreRegionListsGuarded()
{
    // A missing list file or a region never chosen must not stop the job
    // from opening: the lists simply stay as they are.
    try {
        // An empty callback is skipped. Only std::exception is swallowed; anything else still
        // leaves apply.
        if (m_restoreRegionLists)
            m_restoreRegionLists();
    } catch (const std::exception&) {
    }
}

void JobForm::restoreTicks()
{
    // ticks() is false only for the exact caption "NE", so an empty caption ticks its box.
    const JobWindow& ui = m_window;
    // CheckBox7 comes after CheckBox5, so whenever CheckBox7 changes its
    // coupling has the last word on CheckBox5. Each caption is read at its
    // box's turn, after the rules of the boxes before it have run.
    for (QCheckBox* box : {ui.CheckBox5, ui.CheckBox6, ui.CheckBox7, ui.CheckBox8, ui.CheckBox9,
                           ui.CheckBox19, ui.CheckBox20, ui.CheckBox10, ui.CheckBox11})
        box->setChecked(JobFile::ticks(box->text()));
}
