/*
 * Drives WidgetDialogs::saveFileName with a timer that plays the user: every 20 ms it looks at the
 * active modal widget, fills in and accepts the save dialog once, and clicks Yes on any message
 * box while counting them. The rows pair the confirmOverwrite flag with whether the file already
 * exists and expect a number of questions, while the returned path must always be the picked file.
 */
#include "dialogs.h"
#include "testfolder.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

class TestDialogs : public QObject
{
    Q_OBJECT
private slots:
    void saveDialogAsksAboutAnExistingFileOnlyWhenTold_data();
    void saveDialogAsksAboutAnExistingFileOnlyWhenTold();
};

void TestDialogs::saveDialogAsksAboutAnExistingFileOnlyWhenTold_data()
{
    QTest::addColumn<bool>("confirmOverwrite");
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<int>("questions");

    QTest::newRow("new file") << true << false << 0;
    QTest::newRow("caller asks its own question") << false << true << 0;
    QTest::newRow("dialog asks") << true << true << 1;
}

void TestDialogs::saveDialogAsksAboutAnExistingFileOnlyWhenTold()
{
    QFETCH(bool, confirmOverwrite);
    QFETCH(bool, fileExists);
    QFETCH(int, questions);

    TestFolder folder;
    if (fileExists)
        folder.write("zemlar.exe", "old");

    // Plays the user: picks the file in the save dialog and says Yes to any question.
    int asked = 0;
    // Keeps the save dialog from being filled a second time while its queued accept is still
    // pending.
    bool picked = false;
    int ticks = 0;
    QTimer user;
    user.setInterval(20);
    connect(&user, &QTimer::timeout, &user, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // A dialog still open after three seconds waits for something
        // unexpected: give up, so the test fails instead of hanging.
        if (++ticks > 150 && modal) {
            // Queued, so reject runs from the dialog's event loop after this slot has returned.
            QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            ++asked;
            QMetaObject::invokeMethod(box->button(QMessageBox::Yes), "click", Qt::QueuedConnection);
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && !picked) {
            picked = true;
            dialog->setDirectory(folder.path());
            // Without a child of this name no file name is typed, and the path comparison below
            // fails.
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(QStringLiteral("zemlar.exe"));
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        }
    });
    user.start();

    WidgetDialogs dialogs;
    Dialogs::FileRequest request;
    request.title = QStringLiteral("Uložit");
    request.directory = folder.path();
    request.filters = {QStringLiteral("*.exe")};
    request.defaultSuffix = QStringLiteral("exe");
    request.confirmOverwrite = confirmOverwrite;
    // Blocks in the dialog's modal loop, where the timer above keeps firing.
    const QString chosen = dialogs.saveFileName(request);
    user.stop();

    // Both sides go through absoluteFilePath, so differently spelled paths to the same file
    // compare equal.
    QCOMPARE(QFileInfo(chosen).absoluteFilePath(),
             QFileInfo(folder.file("zemlar.exe")).absoluteFilePath());
    QCOMPARE(asked, questions);
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
