// Qt's own dialogs speak Czech, whatever the system's language: the texts
// Qt puts into its standard buttons and dialogs come from its Czech translation.
#include "qtczech.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QtTest>

class TestQtCzech : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void standardButtons_data();
    void standardButtons();
    void printerSetUpDialog();
    void fileDialog();
};

void TestQtCzech::initTestCase()
{
    // The tests run with LANG=C.UTF-8: the translation does not depend on it.
    QCOMPARE(QLocale::system().language(), QLocale::C);
    QVERIFY(installQtCzechTranslation());
}

void TestQtCzech::standardButtons_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << QStringLiteral("Zrušit");
    QTest::newRow("Yes") << int(QDialogButtonBox::Yes) << QStringLiteral("&Ano");
    QTest::newRow("No") << int(QDialogButtonBox::No) << QStringLiteral("&Ne");
    QTest::newRow("Close") << int(QDialogButtonBox::Close) << QStringLiteral("Zavřít");
}

void TestQtCzech::standardButtons()
{
    QFETCH(int, button);
    QFETCH(QString, text);
    const auto which = QDialogButtonBox::StandardButton(button);
    QDialogButtonBox box{which};
    QCOMPARE(box.button(which)->text(), text);
}

void TestQtCzech::printerSetUpDialog()
{
    QPrinter printer;
    QPrintDialog dialog(&printer);
    QStringList texts;
    for (const QWidget* widget : dialog.findChildren<QWidget*>()) {
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            texts << label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            texts << button->text();
    }
    QVERIFY2(texts.contains(QStringLiteral("&Vlastnosti")), qPrintable(texts.join(u'|')));
    QVERIFY2(!texts.contains(QStringLiteral("&Properties")), qPrintable(texts.join(u'|')));
}

void TestQtCzech::fileDialog()
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        texts << label->text();
    QVERIFY2(texts.contains(QStringLiteral("Hledat v:")), qPrintable(texts.join(u'|')));
}

QTEST_MAIN(TestQtCzech)
#include "tst_qtczech.moc"
