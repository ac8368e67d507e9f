#include "tform1.h"

#include "applicationchecks.h"
#include "applicationtab.h"
#include "combostep.h"
#include "commanderror.h"
#include "czechdate.h"
#include "dialogs.h"
#include "focuschain.h"
#include "fontfamilies.h"
#include "linefile.h"
#include "logos.h"
#include "mainwindowlook.h"
#include "picklists.h"
#include "regionlookup.h"
#include "settingsfile.h"
#include "singlelinefields.h"
#include "tform2.h"
#include "ui_tform1.h"
#include "version.h"
#include "yearsuffix.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

namespace {

const QString nastaveni = QStringLiteral("Nastaveni");
const QString zadostGP = QStringLiteral("ZadostGP");

QString personKey(int index)
{
    return QStringLiteral("%1").arg(index + 1, 2, 10, QLatin1Char('0'));
}

} // namespace

TForm1::TForm1(const ProgramFolder& folder, Dialogs& dialogs, QWidget* parent)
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
    setFixedSize(1018, 633);
    // Opens centred on the screen. Placed before its native window exists,
    // the window is made there; moved once made, it would first ask the
    // window system for its frame, then again once the move arrived.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect centred(QPoint(), size());
        centred.moveCenter(screen->availableGeometry().center());
        setGeometry(centred);
    }
    ui->StatusBar1->setSizeGripEnabled(false);

    SingleLineFields::install(this);
    // The record-number boxes take one typed character each; a reopened job
    // may hold more and keeps it whole.
    for (QLineEdit* box :
         {ui->Editcku1, ui->Editcku2, ui->Editcku3, ui->Editcku4, ui->Editcku5, ui->Editcku6,
          ui->Editcz1, ui->Editcz2, ui->Editcz3, ui->Editcz4, ui->Editcz5})
        box->setValidator(new TypedLengthLimit(1, box));

    m_checks = new ApplicationChecks(applicationChecks(), ui->CheckBox7, ui->CheckBox5, this);
    // "celý ZPMZ" starts ticked, as its caption says and the coupling with
    // the unticked "pouze návrh zobrazení změny" demands.
    ui->CheckBox5->setChecked(true);
    m_applicationTab = new ApplicationTab(*ui, this);

    m_regionLookup = new RegionLookup(
        m_folder, m_dialogs,
        {ui->ComboBox4,
         ui->ComboBox1,
         ui->Comboku,
         ui->Comboob,
         {ui->Editcku1, ui->Editcku2, ui->Editcku3, ui->Editcku4, ui->Editcku5, ui->Editcku6},
         ui->Editkp,
         ui->ComboKM},
        this);
    m_pickLists = new PickLists(m_folder, m_dialogs, ui->Combodz, ui->Combozam, nullptr, this);
    connect(ui->BitBtn12, &QPushButton::clicked, m_pickLists, &PickLists::saveNewReason);
    connect(ui->BitBtn15, &QPushButton::clicked, m_pickLists, &PickLists::editReasons);

    setUpFocusChain();
    m_logos = new Logos(*this);
    // The wheel changes only the combo that has the focus (the region lookup
    // has already set up its own three).
    for (QComboBox* combo : findChildren<QComboBox*>()) {
        if (!combo->findChild<ComboStep*>(QString(), Qt::FindDirectChildrenOnly))
            new ComboStep(combo);
    }

    connect(ui->Button2, &QPushButton::clicked, this,
            [this] { ui->Editdatumovereni->setText(CzechDate::format(QDate::currentDate())); });
    connect(ui->Button3, &QPushButton::clicked, this,
            [this] { ui->Editdatum->setText(CzechDate::format(QDate::currentDate())); });
    connect(ui->Button4, &QPushButton::clicked, this,
            [this] { ui->Editdatum2->setText(CzechDate::format(QDate::currentDate())); });
    connect(ui->Button6, &QPushButton::clicked, this,
            [this] { ui->DateTimePicker1->setDate(QDate::currentDate()); });
    connect(ui->CheckBox3, &QCheckBox::toggled, m_logos, &Logos::showZpmzLogo);
    connect(ui->CheckBox4, &QCheckBox::toggled, m_logos, &Logos::showZpmzLogo);
    connect(ui->BitBtn10, &QPushButton::clicked, this, &TForm1::BitBtn10Click);
    connect(ui->BitTisk1, &QPushButton::clicked, this, &TForm1::BitTisk1Click);

    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::setApplicationReport(std::function<TForm5&()> report)
{
    m_applicationTab->setReport(std::move(report));
}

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

JobWindow TForm1::jobWindow()
{
    JobWindow window;
    window.Editcastobce = ui->Editcastobce;
    window.Editcastobce2 = ui->Editcastobce2;
    window.Editcgp = ui->Editcgp;
    window.Editcislo = ui->Editcislo;
    window.Editcku1 = ui->Editcku1;
    window.Editcku2 = ui->Editcku2;
    window.Editcku3 = ui->Editcku3;
    window.Editcku4 = ui->Editcku4;
    window.Editcku5 = ui->Editcku5;
    window.Editcku6 = ui->Editcku6;
    window.Editcpce = ui->Editcpce;
    window.Editcpce2 = ui->Editcpce2;
    window.Editcz1 = ui->Editcz1;
    window.Editcz2 = ui->Editcz2;
    window.Editcz3 = ui->Editcz3;
    window.Editcz4 = ui->Editcz4;
    window.Editcz5 = ui->Editcz5;
    window.Editdatum = ui->Editdatum;
    window.Editdatum2 = ui->Editdatum2;
    window.Editdatumovereni = ui->Editdatumovereni;
    window.Editjmeno = ui->Editjmeno;
    window.Editjmeno2 = ui->Editjmeno2;
    window.Editjmenoaprijmeni = ui->Editjmenoaprijmeni;
    window.Editkolek = ui->Editkolek;
    window.Editkontakt = ui->Editkontakt;
    window.Editkp = ui->Editkp;
    window.Editnarozeni = ui->Editnarozeni;
    window.Editnarozeni2 = ui->Editnarozeni2;
    window.Editobec = ui->Editobec;
    window.Editobec2 = ui->Editobec2;
    window.Editobj = ui->Editobj;
    window.Editorient = ui->Editorient;
    window.Editorient2 = ui->Editorient2;
    window.Editovereni = ui->Editovereni;
    window.Editpoplatek = ui->Editpoplatek;
    window.Editposta = ui->Editposta;
    window.Editposta2 = ui->Editposta2;
    window.Editprijmeni = ui->Editprijmeni;
    window.Editprijmeni2 = ui->Editprijmeni2;
    window.editpsc = ui->editpsc;
    window.editpsc2 = ui->editpsc2;
    window.Editrok = ui->Editrok;
    window.Edittitulpred = ui->Edittitulpred;
    window.Edittitulpred2 = ui->Edittitulpred2;
    window.Edittitulza = ui->Edittitulza;
    window.Edittitulza2 = ui->Edittitulza2;
    window.Editulice = ui->Editulice;
    window.Editulice2 = ui->Editulice2;
    window.Editzdp = ui->Editzdp;
    window.Editzdp2 = ui->Editzdp2;
    window.ComboBox2 = ui->ComboBox2;
    window.ComboBox3 = ui->ComboBox3;
    window.ComboBox4 = ui->ComboBox4;
    window.Combodz = ui->Combodz;
    window.ComboKM = ui->ComboKM;
    window.Comboku = ui->Comboku;
    window.Comboob = ui->Comboob;
    window.Combozam = ui->Combozam;
    window.CheckBox10 = ui->CheckBox10;
    window.CheckBox11 = ui->CheckBox11;
    window.CheckBox19 = ui->CheckBox19;
    window.CheckBox20 = ui->CheckBox20;
    window.CheckBox5 = ui->CheckBox5;
    window.CheckBox6 = ui->CheckBox6;
    window.CheckBox7 = ui->CheckBox7;
    window.CheckBox8 = ui->CheckBox8;
    window.CheckBox9 = ui->CheckBox9;
    window.DateTimePicker1 = ui->DateTimePicker1;
    window.BitBtn1 = ui->BitBtn1;
    window.Bitcis1 = ui->Bitcis1;
    window.Bitotev = ui->Bitotev;
    window.Bitsmaz = ui->Bitsmaz;
    window.Bitulo = ui->Bitulo;
    window.Gauge1 = ui->Gauge1;
    window.PageControl1 = ui->PageControl1;
    window.TabSheet1 = ui->TabSheet1;
    window.dialogs = &m_dialogs;
    window.folder = m_folder;
    return window;
}

QList<QCheckBox*> TForm1::applicationChecks() const
{
    return {ui->CheckBox5,  ui->CheckBox6,  ui->CheckBox7,  ui->CheckBox8,  ui->CheckBox9,
            ui->CheckBox10, ui->CheckBox11, ui->CheckBox19, ui->CheckBox20, ui->CheckBox21};
}

void TForm1::FormCreate()
{
    ui->PageControl1->setCurrentIndex(0);
    QDir::setCurrent(m_folder.userPath());

    SettingsFile settings(m_folder.settingsFile());
    // A settings file that cannot be read is reported once; the controls then
    // keep their defaults and the file is never written over.
    runCommand(m_dialogs, [&settings] { settings.open(); });

    // A pick list that cannot be read is reported and stays empty; the start
    // goes on, so the settings still reach the controls before the close
    // writes them back.
    runCommand(m_dialogs, [this] { m_pickLists->loadReasons(); });
    runCommand(m_dialogs, [this] { m_pickLists->loadSurveyors(); });

    ui->Editkp->setText(settings.readText(nastaveni, QStringLiteral("KP"), ui->Editkp->text()));
    ui->Editrok->setText(settings.readText(nastaveni, QStringLiteral("ROK"), ui->Editrok->text()));
    ui->ComboBox4->setEditText(
        settings.readText(nastaveni, QStringLiteral("Kraj"), ui->ComboBox4->currentText()));

    const QList<QLineEdit*> persons = personEdits();
    for (int i = 0; i < persons.size(); ++i)
        persons[i]->setText(settings.readText(zadostGP, personKey(i), persons[i]->text()));

    ui->ComboBox2->setCurrentIndex(4);

    m_logos->loadAtStart();

    ui->StatusBar1->showMessage(QDir::toNativeSeparators(m_folder.userPath()));

    ui->CheckBox12->setChecked(settings.readYesNo(nastaveni, QStringLiteral("Pamatovat"), true));
    ui->CheckBox1->setChecked(settings.readYesNo(nastaveni, QStringLiteral("Doplnovat"), true));
    ui->CheckBox4->setChecked(settings.readYesNo(nastaveni, QStringLiteral("Roztahnout"), true));
    ui->CheckBox3->setChecked(settings.readYesNo(nastaveni, QStringLiteral("Transparenti"), true));
    m_logos->showZpmzLogo();

    settings.close();
}

void TForm1::setUpFocusChain()
{
    m_focusChain = new FocusChain(this);
    using T = FocusChain::Trigger;
    FocusChain& chain = *m_focusChain;
    chain.add(ui->Comboku, T::Enter, ui->Editcz1);
    chain.add(ui->Editcz1, T::AnyKey, ui->Editcz2);
    chain.add(ui->Editcz2, T::AnyKey, ui->Editcz3);
    chain.add(ui->Editcz3, T::AnyKey, ui->Editcz4);
    chain.add(ui->Editcz4, T::AnyKey, ui->Editcz5);
    chain.add(ui->Editcz5, T::AnyKey, ui->Editcgp);
    chain.add(ui->Editcgp, T::Enter, ui->Combozam, [this] { appendYearSuffix(ui->Editcgp); });
    chain.add(ui->Combozam, T::Enter, ui->Editovereni);
    chain.add(ui->Combodz, T::Enter, ui->Editovereni);
    chain.add(ui->Editovereni, T::Enter, ui->Editdatumovereni,
              [this] { appendYearSuffix(ui->Editovereni); });
    chain.add(ui->Editdatumovereni, T::Enter, ui->BitTisk1);
    chain.add(ui->Button2, T::Enter, ui->BitTisk1);
    chain.add(ui->Editzdp, T::Enter, ui->Editzdp2);
    chain.add(ui->Editzdp2, T::Enter, ui->ComboKM);
    // The six territory code boxes fill like the record number boxes, so that
    // a code is typed in one go (and picks its territory).
    chain.add(ui->Editcku1, T::AnyKey, ui->Editcku2);
    chain.add(ui->Editcku2, T::AnyKey, ui->Editcku3);
    chain.add(ui->Editcku3, T::AnyKey, ui->Editcku4);
    chain.add(ui->Editcku4, T::AnyKey, ui->Editcku5);
    chain.add(ui->Editcku5, T::AnyKey, ui->Editcku6);
}

void TForm1::appendYearSuffix(QLineEdit* field)
{
    if (ui->CheckBox1->isChecked())
        field->setText(withYearSuffix(field->text(), ui->Editrok->text()));
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void TForm1::FormShow()
{
    m_regionLookup->loadOnShow();
    ui->Comboku->setFocus(Qt::OtherFocusReason);
}

void TForm1::closeEvent(QCloseEvent* event)
{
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
    const auto store = [&changed](SettingsFile& settings, const QString& section,
                                  const QString& key, const QWidget* field, const QString& text) {
        if (const QString bad = LineFile::unencodable(text); !bad.isEmpty())
            changed << QStringLiteral("„%1“: %2").arg(field->accessibleName(), bad);
        settings.writeText(section, key, text);
    };
    // A settings file that cannot be written is reported; the window closes
    // anyway. Every key goes in one replacement of the file, so a failure
    // can never leave some of them written and others lost.
    runCommand(m_dialogs, [&] {
        SettingsFile settings(m_folder.settingsFile());
        settings.writeText(QStringLiteral("Programy"), QStringLiteral("ZRS"), programVersion());
        store(settings, nastaveni, QStringLiteral("ROK"), ui->Editrok, ui->Editrok->text());
        if (ui->CheckBox12->isChecked()) {
            store(settings, nastaveni, QStringLiteral("Kraj"), ui->ComboBox4,
                  ui->ComboBox4->currentText());
            store(settings, nastaveni, QStringLiteral("KP"), ui->Editkp, ui->Editkp->text());
        }
        const QList<QLineEdit*> persons = personEdits();
        for (int i = 0; i < persons.size(); ++i)
            store(settings, zadostGP, personKey(i), persons[i], persons[i]->text());
        settings.writeYesNo(nastaveni, QStringLiteral("Doplnovat"), ui->CheckBox1->isChecked());
        settings.writeYesNo(nastaveni, QStringLiteral("Roztahnout"), ui->CheckBox4->isChecked());
        settings.writeYesNo(nastaveni, QStringLiteral("Transparenti"), ui->CheckBox3->isChecked());
        settings.writeYesNo(nastaveni, QStringLiteral("Pamatovat"), ui->CheckBox12->isChecked());
        settings.close();
    });
    if (!changed.isEmpty())
        m_dialogs.information(
            QStringLiteral("Některé znaky nelze v nastavení (kódování windows-1250) uložit, "
                           "byly uloženy jako „?“:\n%1")
                .arg(changed.join(u'\n')));
}

void TForm1::BitBtn10Click()
{
    if (m_info)
        m_dialogs.execModal(*m_info);
}

ZpmzInputs TForm1::zpmzInputs() const
{
    ZpmzInputs in;
    in.Editrok = ui->Editrok->text();
    in.Editcz1 = ui->Editcz1->text();
    in.Editcz2 = ui->Editcz2->text();
    in.Editcz3 = ui->Editcz3->text();
    in.Editcz4 = ui->Editcz4->text();
    in.Editcz5 = ui->Editcz5->text();
    in.ComboBox4 = ui->ComboBox4->currentText();
    in.Editkp = ui->Editkp->text();
    in.Comboob = ui->Comboob->currentText();
    in.Comboku = ui->Comboku->currentText();
    in.Editcku1 = ui->Editcku1->text();
    in.Editcku2 = ui->Editcku2->text();
    in.Editcku3 = ui->Editcku3->text();
    in.Editcku4 = ui->Editcku4->text();
    in.Editcku5 = ui->Editcku5->text();
    in.Editcku6 = ui->Editcku6->text();
    in.ComboKM = ui->ComboKM->currentText();
    in.Editcgp = ui->Editcgp->text();
    in.Combozam = ui->Combozam->currentText();
    in.Editzdp = ui->Editzdp->text();
    in.Editzdp2 = ui->Editzdp2->text();
    in.Combodz = ui->Combodz->currentText();
    in.Editovereni = ui->Editovereni->text();
    in.Editdatumovereni = ui->Editdatumovereni->text();
    in.Editobj = ui->Editobj->text();
    in.DateTimePicker1 = ui->DateTimePicker1->date();
    in.CheckBox23 = ui->CheckBox23->isChecked();
    in.CheckBox24 = ui->CheckBox24->isChecked();
    in.CheckBox13 = ui->CheckBox13->isChecked();
    in.CheckBox18 = ui->CheckBox18->isChecked();
    in.CheckBox17 = ui->CheckBox17->isChecked();
    // The page prints the picture the window shows at this moment.
    in.Imagelogo = m_logos->zpmzLogo().image();
    return in;
}

void TForm1::BitTisk1Click()
{
    if (m_zpmzReport)
        printZpmz(zpmzInputs(), *m_zpmzReport, m_dialogs);
}
