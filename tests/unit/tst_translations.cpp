// The language chosen from the locale's environment, and the translations found where the program
// carries them (embedded) and where Debian keeps Qt's own.
#include "desktop/Translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QTest>
#include <QTranslator>

class Translations : public QObject {
    Q_OBJECT
private slots:
    void chooseLanguage_data();
    void chooseLanguage();
    void embeddedTranslationsLoad();
    void chosenTranslationTranslates();
    void installsProgramAndQtTranslations_data();
    void installsProgramAndQtTranslations();
    void cleanup();
};

void Translations::chooseLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QString>("lcMessages");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("chosen");
    // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
    QTest::newRow("German") << "" << "" << "" << "de_DE.UTF-8" << "de";
    QTest::newRow("French") << "" << "" << "" << "fr_FR.UTF-8" << "fr";
    QTest::newRow("region falls back to language") << "" << "" << "" << "de_AT" << "de";
    QTest::newRow("encoding and modifier") << "" << "" << "" << "fr_CA.ISO-8859-1@x" << "fr";
    QTest::newRow("region shipped") << "" << "" << "" << "pt_BR.UTF-8" << "pt_BR";
    QTest::newRow("other region not shipped") << "" << "" << "" << "pt_PT.UTF-8" << "";
    QTest::newRow("unknown locale: English") << "" << "" << "" << "xx_YY.UTF-8" << "";
    QTest::newRow("English") << "" << "" << "" << "en_GB.UTF-8" << "";
    QTest::newRow("C") << "" << "" << "" << "C.UTF-8" << "";
    QTest::newRow("nothing set") << "" << "" << "" << "" << "";
    QTest::newRow("LC_MESSAGES over LANG") << "" << "" << "fr_FR" << "de_DE" << "fr";
    QTest::newRow("LC_ALL over both") << "" << "de_DE" << "fr_FR" << "fr_FR" << "de";
    QTest::newRow("LANGUAGE over the locale") << "fr:de" << "" << "" << "de_DE.UTF-8" << "fr";
    QTest::newRow("LANGUAGE over LC_ALL") << "de" << "fr_FR" << "" << "" << "de";
    QTest::newRow("LANGUAGE skips what is not shipped") << "it:es_ES:de" << "" << "" << "en_US" << "de";
    QTest::newRow("LANGUAGE without a shipped one") << "it:es" << "" << "" << "fr_FR" << "fr";
    QTest::newRow("English first in LANGUAGE") << "en:de" << "" << "" << "de_DE" << "";
    QTest::newRow("LANGUAGE ignored in the C locale") << "fr" << "" << "" << "C" << "";
    QTest::newRow("LANGUAGE ignored with no locale") << "de" << "" << "" << "" << "";
    QTest::newRow("empty LANGUAGE entries") << "::de" << "" << "" << "en_US" << "de";
}

void Translations::chooseLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, lcAll);
    QFETCH(QString, lcMessages);
    QFETCH(QString, lang);
    QFETCH(QString, chosen);
    const QStringList available{"de", "fr", "pt_BR"};
    QCOMPARE(desktop::chooseLanguage({language, lcAll, lcMessages, lang}, available), chosen);
}

void Translations::embeddedTranslationsLoad()
{
    QCOMPARE(desktop::availableLanguages(), (QStringList{"de", "fr"}));
    for (const QString &language : desktop::availableLanguages()) {
        QVERIFY(QFile::exists(QStringLiteral(":/i18n/memovane_%1.qm").arg(language)));
        QTranslator translator;
        QVERIFY2(desktop::loadTranslation(translator, language), qPrintable(language));
        QCOMPARE(translator.language(), language);
    }
    QTranslator missing;
    QVERIFY(!desktop::loadTranslation(missing, QStringLiteral("it")));
}

// The same path as the program's, on a compiled test catalogue with one translated text.
void Translations::chosenTranslationTranslates()
{
    const QString folder = QStringLiteral(":/test-i18n");
    const QStringList available = desktop::availableLanguages(folder, QStringLiteral("fixture"));
    QCOMPARE(available, QStringList{"de"});
    const QString language = desktop::chooseLanguage({"", "", "", "de_CH.UTF-8"}, available);
    QTranslator translator;
    QVERIFY(desktop::loadTranslation(translator, language, folder, QStringLiteral("fixture")));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    QCOMPARE(QCoreApplication::translate("TranslationsTest", "Save the note"), QStringLiteral("Notiz speichern"));
    QCOMPARE(QCoreApplication::translate("TranslationsTest", "Not in the catalogue"),
             QStringLiteral("Not in the catalogue"));
}

void Translations::installsProgramAndQtTranslations_data()
{
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("German") << QByteArray("de_DE.UTF-8") << "de" << "Abbrechen";
    QTest::newRow("French") << QByteArray("fr_FR.UTF-8") << "fr" << "Annuler";
    QTest::newRow("unknown") << QByteArray("xx_YY.UTF-8") << "" << "Cancel";
}

// Qt's own catalogue names the standard buttons of message boxes.
void Translations::installsProgramAndQtTranslations()
{
    QFETCH(QByteArray, lang);
    QFETCH(QString, chosen);
    QFETCH(QString, cancel);
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_de.qm")))
        QSKIP("Qt's translations are not installed (qt6-translations-l10n)");
    qunsetenv("LANGUAGE");
    qunsetenv("LC_ALL");
    qunsetenv("LC_MESSAGES");
    qputenv("LANG", lang);
    QCOMPARE(desktop::installTranslations(*QCoreApplication::instance()), chosen);
    const QList<QTranslator *> installed = QCoreApplication::instance()->findChildren<QTranslator *>();
    QCOMPARE(installed.size(), chosen.isEmpty() ? 0 : 2);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
}

void Translations::cleanup()
{
    qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator *>()); // each removes itself
}

QTEST_GUILESS_MAIN(Translations)
#include "tst_translations.moc"
