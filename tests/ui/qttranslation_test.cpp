// SPDX-FileCopyrightText: 2026 Разработчики Тримвеля
// SPDX-License-Identifier: MIT

#include "tests/support/uitest.h"
#include "ui/qttranslation.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTranslator>

using namespace Qt::StringLiterals;

// Qt's Russian texts come from the folder that holds them, as Qt's own translations folder
// has them (qtbase_ru.qm) or as Qt's Windows deployment lays them out beside a program
// (qt_ru.qm alone); with neither, the program keeps Qt's English texts.
class QtTranslationTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanup();
    void russianTextsFromTheFolder_data();
    void russianTextsFromTheFolder();
};

namespace {

// A text of Qt's own, in the input boxes' context menu.
QString copyEntry()
{
    return QCoreApplication::translate("QLineEdit", "&Copy");
}

} // namespace

void QtTranslationTest::initTestCase()
{
    ignoreOffscreenPlatformNotices();
    QVERIFY2(QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + u"/qtbase_ru.qm"_s),
             "Qt's Russian texts are not installed");
}

void QtTranslationTest::cleanup()
{
    const auto translators = qApp->findChildren<QTranslator *>();
    for (QTranslator *translator : translators) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    QCOMPARE(copyEntry(), u"&Copy"_s);
}

void QtTranslationTest::russianTextsFromTheFolder_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("entry");

    QTest::newRow("Qt's own folder") << u"qtbase_ru.qm"_s << true << u"&Копировать"_s;
    QTest::newRow("Qt's deployment") << u"qt_ru.qm"_s << true << u"&Копировать"_s;
    QTest::newRow("none") << QString() << false << u"&Copy"_s;
}

void QtTranslationTest::russianTextsFromTheFolder()
{
    QFETCH(QString, file);
    QFETCH(bool, installed);
    QFETCH(QString, entry);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Qt's deployment joins the catalogues of the modules a program uses; this program uses
    // only qtbase's, so its joined qt_ru.qm holds qtbase_ru.qm's texts.
    if (!file.isEmpty()) {
        QVERIFY(QFile::copy(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + u"/qtbase_ru.qm"_s,
                            QDir(folder.path()).filePath(file)));
    }
    QCOMPARE(installRussianQtTranslation(*qApp, folder.path()), installed);
    QCOMPARE(copyEntry(), entry);
}

TRIMVEL_UI_TEST_MAIN(QtTranslationTest)
#include "qttranslation_test.moc"
