#include "tform1.h"

#include "commanderror.h"
#include "dialogs.h"
#include "fontfamilies.h"
#include "linefile.h"
#include "mainwindowlook.h"
#include "settingsfile.h"
#include "storedsettings.h"
#include "ui_tform1.h"
#include "version.h"
#include "windowplacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>

TForm1::TForm1(const ProgramFolder& folder, Dialogs& dialogs, const StoredSettings& settings,
               QWidget* parent)
    // The frame's flags are given before the children exist: set afterwards,
    // they would make Qt re-style the whole tree a second time.
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TForm1>()), m_folder(folder), m_dialogs(dialogs)
{
    MainWindowLook::applyToWindow(*this);
    FontFamilies::keepInstalledFamily(*this);
    ui->setupUi(this);
    setWindowTitle(programTitle());
    MainWindowLook::applyToControls(*ui);
    scrollContents();
    // Placed before its native window exists, the window is made there;
    // moved once made, it would first ask the window system for its frame,
    // then again once the move arrived. The frame is not known yet: a title
    // bar is allowed for, and checked once the window shows.
    place(QMargins(0, 40, 0, 0), settings.windowPosition);
    FormCreate(settings);
}

TForm1::~TForm1() = default;

QList<QLineEdit*> TForm1::personEdits() const
{
    return {ui->Editprijmeni,   ui->Editjmeno,    ui->Edittitulpred, ui->Edittitulza,
            ui->Editnarozeni,   ui->Editulice,    ui->Editcpce,      ui->Editorient,
            ui->Editcastobce,   ui->Editobec,     ui->editpsc,       ui->Editposta,
            ui->Editcislo,      ui->Editkontakt,  ui->Editprijmeni2, ui->Editjmeno2,
            ui->Edittitulpred2, ui->Edittitulza2, ui->Editnarozeni2, ui->Editulice2,
            ui->Editcpce2,      ui->Editorient2,  ui->Editcastobce2, ui->Editobec2,
            ui->editpsc2,       ui->Editposta2};
}

QList<QCheckBox*> TForm1::applicationChecks() const
{
    return {ui->CheckBox5,  ui->CheckBox6,  ui->CheckBox7,  ui->CheckBox8,  ui->CheckBox9,
            ui->CheckBox10, ui->CheckBox11, ui->CheckBox19, ui->CheckBox20, ui->CheckBox21};
}

void TForm1::FormCreate(const StoredSettings& settings)
{
    ui->PageControl1->setCurrentIndex(0);
    QDir::setCurrent(m_folder.userPath());
    // A settings file that cannot be read is reported once; the controls then
    // keep their defaults and the file is never written over.
    if (!settings.readError.isEmpty())
        m_dialogs.error(settings.readError);

    // A key that is missing leaves the field as it is.
    ui->Editkp->setText(settings.KP.value_or(ui->Editkp->text()));
    ui->Editrok->setText(settings.ROK.value_or(ui->Editrok->text()));
    ui->ComboBox4->setEditText(settings.Kraj.value_or(ui->ComboBox4->currentText()));
    const QList<QLineEdit*> persons = personEdits();
    for (int i = 0; i < persons.size(); ++i)
        persons[i]->setText(settings.ZadostGP[std::size_t(i)].value_or(persons[i]->text()));

    ui->ComboBox2->setCurrentIndex(4);
    // The acknowledgement's date: today, not a date years old.
    ui->DateTimePicker1->setDate(QDate::currentDate());
    ui->StatusBar1->showMessage(QDir::toNativeSeparators(m_folder.userPath()));
    ui->CheckBox12->setChecked(settings.Pamatovat);
    ui->CheckBox1->setChecked(settings.Doplnovat);
    ui->CheckBox4->setChecked(settings.Roztahnout);
    ui->CheckBox3->setChecked(settings.Transparenti);
}

void TForm1::scrollContents()
{
    // The controls keep their places; on a screen too small for them the
    // area scrolls, the status bar stays in view.
    QWidget* contents = takeCentralWidget();
    contents->setFixedSize(fullSize.width(), ui->Panel1->geometry().bottom() + 1);
    auto* area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("ScrollBox1"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(contents);
    area->viewport()->setBackgroundRole(QPalette::Window);
    setCentralWidget(area);
}

void TForm1::place(const QMargins& frame, std::optional<QPoint> remembered)
{
    QList<QRect> screens;
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        screens << primary->availableGeometry();
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            screens << screen->availableGeometry();
    }
    const WindowPlacement::Placement placement = WindowPlacement::place(
        fullSize, frame, screens, remembered, style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    if (placement.shrunk) {
        setMinimumSize(QSize(200, 150).boundedTo(placement.clientSize));
        setMaximumSize(placement.clientSize.expandedTo(fullSize));
        resize(placement.clientSize);
    } else {
        setFixedSize(fullSize);
    }
    ui->StatusBar1->setSizeGripEnabled(placement.shrunk);
    move(placement.framePosition);
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // With its real frame known, a window that does not fit its screen after
    // all is placed again.
    QTimer::singleShot(0, this, [this] {
        const QRect outer = frameGeometry();
        const QMargins frame(geometry().left() - outer.left(), geometry().top() - outer.top(),
                             outer.right() - geometry().right(),
                             outer.bottom() - geometry().bottom());
        const QScreen* shownOn = screen();
        if (shownOn && !shownOn->availableGeometry().contains(outer))
            place(frame, pos());
    });
    emit firstShown();
}

void TForm1::showJob(const QString& file, bool saved)
{
    QString title = programTitle();
    if (!file.isEmpty() || !saved) {
        title += QStringLiteral(" – ") +
                 (file.isEmpty() ? QStringLiteral("nová zakázka") : QFileInfo(file).fileName());
        if (!saved)
            title += u'*';
    }
    setWindowTitle(title);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (m_mayClose && !m_mayClose()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
    // Closing the main window ends the program: a preview still showing
    // would otherwise keep it running with no main window.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible() && window->isWindow())
            window->close();
    }
}

void TForm1::FormClose()
{
    // Characters windows-1250 cannot hold are stored as "?"; the user learns
    // once which fields that changed.
    QStringList changed;
    const auto store = [&changed](SettingsFile& settings, const SettingKey& key,
                                  const QWidget* field, const QString& text) {
        if (const QString bad = LineFile::unencodable(text); !bad.isEmpty())
            changed << QStringLiteral("„%1“: %2").arg(field->accessibleName(), bad);
        settings.writeText(key, text);
    };
    // A settings file that cannot be written is reported; the window closes
    // anyway. Every key goes in one replacement of the file, so a failure
    // can never leave some of them written and others lost.
    runCommand(m_dialogs, [&] {
        SettingsFile settings(m_folder.settingsFile());
        settings.writeText(Settings::ZRS, programVersion());
        store(settings, Settings::ROK, ui->Editrok, ui->Editrok->text());
        if (ui->CheckBox12->isChecked()) {
            store(settings, Settings::Kraj, ui->ComboBox4, ui->ComboBox4->currentText());
            store(settings, Settings::KP, ui->Editkp, ui->Editkp->text());
        }
        const QList<QLineEdit*> persons = personEdits();
        for (int i = 0; i < persons.size(); ++i)
            store(settings, Settings::ZadostGP[i], persons[i], persons[i]->text());
        settings.writeYesNo(Settings::Doplnovat, ui->CheckBox1->isChecked());
        settings.writeYesNo(Settings::Roztahnout, ui->CheckBox4->isChecked());
        settings.writeYesNo(Settings::Transparenti, ui->CheckBox3->isChecked());
        settings.writeYesNo(Settings::Pamatovat, ui->CheckBox12->isChecked());
        settings.writeInteger(Settings::OknoVlevo, pos().x());
        settings.writeInteger(Settings::OknoNahore, pos().y());
        settings.close();
    });
    if (!changed.isEmpty())
        m_dialogs.information(
            QStringLiteral("Některé znaky nelze v nastavení (kódování windows-1250) uložit, "
                           "byly uloženy jako „?“:\n%1")
                .arg(changed.join(u'\n')));
}
