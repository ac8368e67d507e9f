/*
 * Reads the program's arguments into a CommandLine before any Qt application object exists, and
 * supplies its help and version texts. parse drops the program name and finds the first "--",
 * which ends the options. It looks for a help or version option before that point, then walks
 * every argument. Qt's own options, with any value they take, are skipped. An unknown dash option
 * or a second file name becomes an error. The one file left is made absolute by localPath.
 */
#include "commandline.h"

#include "version.h"

#include <QDir>
#include <QUrl>

namespace {

bool isHelp(const QString& argument)
{
    return argument == u"-h" || argument == u"--help" || argument == u"-?";
}

bool isVersion(const QString& argument)
{
    return argument == u"-v" || argument == u"--version";
}

// The options Qt's application object takes for itself, with one dash or
// two; the command line is read before there is one (a display may be
// missing), so they are passed over here.
bool isQtOption(const QString& argument, bool* takesValue)
{
    // Qt options that take a value; written as "-style fusion", the next argument is that value
    // and is skipped with the option.
    static const QStringList withValue{QStringLiteral("platform"),
                                       QStringLiteral("platformpluginpath"),
                                       QStringLiteral("platformtheme"),
                                       QStringLiteral("plugin"),
                                       QStringLiteral("qwindowgeometry"),
                                       QStringLiteral("qwindowicon"),
                                       QStringLiteral("qwindowtitle"),
                                       QStringLiteral("session"),
                                       QStringLiteral("display"),
                                       QStringLiteral("geometry"),
                                       QStringLiteral("style"),
                                       QStringLiteral("stylesheet"),
                                       QStringLiteral("title"),
                                       QStringLiteral("name"),
                                       QStringLiteral("font"),
                                       QStringLiteral("fn")};
    static const QStringList flags{QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                   QStringLiteral("nograb"),  QStringLiteral("dograb"),
                                   QStringLiteral("sync"),    QStringLiteral("testability")};
    // One dash or two both work: "--style" and "-style" both give the name "style".
    QString name = argument.mid(argument.startsWith(QStringLiteral("--")) ? 2 : 1);
    const qsizetype equals = name.indexOf(u'=');
    if (equals >= 0) {
        // "-style=fusion" carries its value.
        *takesValue = false;
        // "--style=fusion" is cut to "style" for the lookup; "qmljsdebugger" is accepted only in
        // this joined form.
        name.truncate(equals);
        return withValue.contains(name) || name == u"qmljsdebugger";
    }
    *takesValue = withValue.contains(name);
    // The value is consumed only for options in withValue; a flag such as "-reverse" stands alone.
    return *takesValue || flags.contains(name);
}

// A file manager may hand over a "file:" address instead of a path.
QString localPath(const QString& argument, const QString& currentFolder)
{
    QString path = argument;
    if (argument.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)) {
        QUrl url(argument);
        // "file://localhost/…" names this computer too.
        if (url.host().compare(u"localhost", Qt::CaseInsensitive) == 0)
            url.setHost(QString());
        if (url.isLocalFile())
            path = url.toLocalFile();
    }
    // A relative name is resolved against currentFolder, and cleanPath removes "." and ".." parts,
    // so "../b.zpm" in "/home/x" gives "/home/b.zpm".
    return QDir::cleanPath(QDir(currentFolder).absoluteFilePath(path));
}

} // namespace

CommandLine CommandLine::parse(const QStringList& arguments, const QString& currentFolder)
{
    CommandLine result;
    const QStringList given = arguments.mid(1);
    // Arguments after "--" are file names even when they begin with a dash; with no "--", end
    // equals the size, so every argument is an option candidate.
    const qsizetype end =
        given.contains(QStringLiteral("--")) ? given.indexOf(QStringLiteral("--")) : given.size();
    const QStringList options = given.mid(0, end);
    // Help is checked before version, so "-v -h" prints the help; only arguments before "--" are
    // looked at.
    if (std::any_of(options.begin(), options.end(), isHelp)) {
        result.action = Action::Help;
        return result;
    }
    if (std::any_of(options.begin(), options.end(), isVersion)) {
        result.action = Action::Version;
        return result;
    }

    QStringList files;
    for (qsizetype i = 0; i < given.size(); ++i) {
        const QString& argument = given.at(i);
        if (i == end)
            continue; // the "--" itself
        bool takesValue = false;
        if (i < end && argument.startsWith(u'-') && isQtOption(argument, &takesValue)) {
            // For "-platform offscreen a.zpm", "offscreen" is skipped here and only "a.zpm"
            // remains as a file.
            if (takesValue)
                ++i;
            continue;
        }
        // A lone "-" is not an option, so it is kept as a file name.
        if (i < end && argument.startsWith(u'-') && argument != u"-") {
            result.action = Action::Error;
            result.error = QStringLiteral("Neznámá volba „%1“.").arg(argument);
            return result;
        }
        // Empty arguments are dropped rather than taken as file names.
        if (!argument.isEmpty())
            files << argument;
    }
    // Two names give an error naming the count, even when both name the same file.
    if (files.size() > 1) {
        result.action = Action::Error;
        result.error =
            QStringLiteral("Zemlar otevře najednou jen jednu zakázku, zadáno jich je %1.")
                .arg(files.size());
        return result;
    }
    if (!files.isEmpty())
        result.jobFile = localPath(files.first(), currentFolder);
    return result;
}

QString CommandLine::helpText()
{
    return QStringLiteral(
        "Použití: zemlar [VOLBA] [ZAKÁZKA.zpm]\n"
        "\n"
        "Zemlar vyplní, zobrazí, vytiskne a uloží jako PDF písemnosti ke geometrickému\n"
        "plánu: titulní list ZPMZ, desky GP a žádost o potvrzení GP.\n"
        "\n"
        "  ZAKÁZKA.zpm    otevře uloženou zakázku; běží-li už Zemlar, otevře ji v jeho okně\n"
        "  -h, --help     vypíše tuto nápovědu a skončí\n"
        "  -v, --version  vypíše verzi programu a skončí\n");
}

QString CommandLine::versionText()
{
    return QStringLiteral("Zemlar %1\n").arg(programVersion());
}
