// Qt's own dialogs speak Czech, whatever the system's language: the texts
// Qt puts into its standard buttons and dialogs come from its Czech translation.
#include "qtczech.h"

#include <QAbstractFileIconProvider>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QtTest>

// Each slot builds a fresh Qt widget or provider and reads back the texts Qt gave it, so they all
// rely on the translation that initTestCase installs first.
class TestQtCzech : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void standardButtons_data();
    void standardButtons();
    void printerSetUpDialog_data();
    void printerSetUpDialog();
    void fileDialog();
    void kindsOfFileDialogEntries();
};

void TestQtCzech::initTestCase()
{
    // The tests run with LANG=C.UTF-8: the translation does not depend on it.
    QCOMPARE(QLocale::system().language(), QLocale::C);
    // A failed check in initTestCase stops the whole run, so no later slot reports a misleading
    // English text.
    QVERIFY(installQtCzechTranslation());
}

void TestQtCzech::standardButtons_data()
{
    // The standard button is stored as a plain int and cast back to the enum when fetched.
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << QStringLiteral("Zrušit");
    // The expected text includes the mnemonic ampersand where Qt puts one (Yes, No) and none where
    // it does not (Cancel, Close), so the comparison is exact.
    QTest::newRow("Yes") << int(QDialogButtonBox::Yes) << QStringLiteral("&Ano");
    QTest::newRow("No") << int(QDialogButtonBox::No) << QStringLiteral("&Ne");
    QTest::newRow("Close") << int(QDialogButtonBox::Close) << QStringLiteral("Zavřít");
}

void TestQtCzech::standardButtons()
{
    QFETCH(int, button);
    QFETCH(QString, text);
    const auto which = QDialogButtonBox::StandardButton(button);
    // Qt sets a standard button's text when it creates the button, so the Czech text appears only
    // because the translator was installed before this point.
    QDialogButtonBox box{which};
    QCOMPARE(box.button(which)->text(), text);
}

void TestQtCzech::printerSetUpDialog_data()
{
    // Each row pairs a Czech text that must appear in the print dialog with the English text it
    // replaces, which must not appear.
    QTest::addColumn<QString>("czech");
    QTest::addColumn<QString>("english");
    QTest::newRow("properties") << QStringLiteral("&Vlastnosti") << QStringLiteral("&Properties");
    // Texts Qt's own Czech translation leaves in English.
    QTest::newRow("page range") << QStringLiteral("Strany") << QStringLiteral("Pages");
    QTest::newRow("two-sided printing")
        << QStringLiteral("Oboustranný tisk") << QStringLiteral("Double Sided Printing");
    QTest::newRow("one-sided") << QStringLiteral("Vypnuto") << QStringLiteral("Off");
    QTest::newRow("long side") << QStringLiteral("Vazba na delší straně")
                               << QStringLiteral("Long side binding");
    QTest::newRow("short side") << QStringLiteral("Vazba na kratší straně")
                                << QStringLiteral("Short side binding");
}

void TestQtCzech::printerSetUpDialog()
{
    QFETCH(QString, czech);
    QFETCH(QString, english);
    QPrinter printer;
    QPrintDialog dialog(&printer);
    QStringList texts;
    // findChildren searches all descendants, and each widget adds at most one of label text,
    // button text or group title, plus its tooltip if it has one.
    for (const QWidget* widget : dialog.findChildren<QWidget*>()) {
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            texts << label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            texts << button->text();
        else if (const auto* group = qobject_cast<const QGroupBox*>(widget))
            texts << group->title();
        if (!widget->toolTip().isEmpty())
            texts << widget->toolTip();
    }
    // On failure, the message lists every collected text separated by '|', so the dialog's actual
    // wording is visible.
    QVERIFY2(texts.contains(czech), qPrintable(texts.join(u'|')));
    QVERIFY2(!texts.contains(english), qPrintable(texts.join(u'|')));
    // Any text beginning with this English phrase fails, whatever follows it.
    for (const QString& text : std::as_const(texts))
        QVERIFY2(!text.startsWith(QStringLiteral("Specify pages")), qPrintable(text));
}

void TestQtCzech::fileDialog()
{
    QFileDialog dialog;
    // Asks for Qt's own widget dialog rather than the platform's, so its labels are QLabel
    // children that findChildren can reach.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        texts << label->text();
    QVERIFY2(texts.contains(QStringLiteral("Hledat v:")), qPrintable(texts.join(u'|')));
}

void TestQtCzech::kindsOfFileDialogEntries()
{
    // The file dialog's "Typ" column.
    const QAbstractFileIconProvider kinds;
    QCOMPARE(kinds.type(QFileInfo(QDir::tempPath())), QStringLiteral("Složka"));
    // The root is reported with the drive text, not the folder one, even though it is also a
    // folder.
    QCOMPARE(kinds.type(QFileInfo(QDir::rootPath())), QStringLiteral("Jednotka"));
}

// QTEST_MAIN creates a QApplication, which the widgets built in these slots need.
QTEST_MAIN(TestQtCzech)
#include "tst_qtczech.moc"
