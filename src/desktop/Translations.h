#pragma once
// Chooses the language of the user interface from the locale's environment and installs the
// program's translation (embedded under :/i18n, so a copied binary carries it) together with
// Qt's own, for the standard buttons of message boxes.
#include <QString>
#include <QStringList>

class QCoreApplication;
class QTranslator;

namespace desktop {

// The variables gettext reads, in its order of precedence.
struct LocaleEnvironment {
    QString language;   // LANGUAGE: a colon-separated list, best first
    QString lcAll;      // LC_ALL
    QString lcMessages; // LC_MESSAGES
    QString lang;       // LANG
    static LocaleEnvironment current();
};

// The first of the user's languages that `available` holds ("de", "fr", "pt_BR"...), or an empty
// text for English, the language of the source texts. As with gettext, LANGUAGE is read only
// when the locale itself is not C or POSIX; a region falls back to its language (de_AT → de).
QString chooseLanguage(const LocaleEnvironment &env, const QStringList &available);

// The languages with a BASENAME_LANG.qm in folder.
QStringList availableLanguages(const QString &folder = QStringLiteral(":/i18n"),
                               const QString &baseName = QStringLiteral("memovane"));

// Loads folder/BASENAME_LANG.qm into translator.
bool loadTranslation(QTranslator &translator, const QString &language,
                     const QString &folder = QStringLiteral(":/i18n"),
                     const QString &baseName = QStringLiteral("memovane"));

// Installs the program's and Qt's translations for the user's language into app (which owns
// them); returns the language chosen, empty for English.
QString installTranslations(QCoreApplication &app);

} // namespace desktop
