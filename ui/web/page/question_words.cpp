// question_words: writes the page's script of the quit question's Yes and
// No in every language Qt's own translations have them in, the words the
// Linux program's message box shows there.
//
// Usage: question_words output.js [translations-folder]
//
// The folder defaults to the one this Qt reads its translations from
// (Debian's qt6-translations-l10n). Each qtbase_LANG.qm gives the language
// tag LANG (lower case, "pt_BR" as "pt-br") the words of Qt's QPlatformTheme
// for "&Yes" and "&No", "&" marking the access key, or null where the file
// lacks them: there Qt keeps its own English, and so does the page. The same
// translations give the same bytes: the tags sorted, every character past
// ASCII escaped.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QMap>
#include <QTranslator>

#include <iostream>
#include <optional>
#include <utility>

namespace {

using Words = std::pair<QString, QString>;  // Yes, No

// What the page shows as a caption: one "&", before the letter it underlines.
bool IsCaption(const QString& word) {
    const qsizetype at = word.indexOf(u'&');
    return at >= 0 && word.count(u'&') == 1 && at + 1 < word.size() && word[at + 1].isLetter();
}

// A JavaScript string of ASCII alone: the page's host may not say the
// script's encoding.
QByteArray Quoted(const QString& text) {
    QByteArray quoted = "\"";
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\') {
            quoted += '\\';
            quoted += char(c.unicode());
        } else if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
            quoted += char(c.unicode());
        } else {
            quoted += "\\u" + QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
        }
    }
    return quoted + '"';
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: question_words output.js [translations-folder]\n";
        return 2;
    }
    const QDir folder(argc == 3 ? QString::fromLocal8Bit(argv[2])
                                : QLibraryInfo::path(QLibraryInfo::TranslationsPath));

    QMap<QString, std::optional<Words>> languages;
    const QStringList files = folder.entryList({QStringLiteral("qtbase_*.qm")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        std::cerr << "question_words: warning: no qtbase_*.qm in " << folder.path().toStdString()
                  << " (Debian's qt6-translations-l10n): the page's question is in English everywhere\n";
    }
    for (const QString& file : files) {
        QTranslator translator;
        if (!translator.load(folder.filePath(file))) {
            std::cerr << "question_words: cannot read " << folder.filePath(file).toStdString() << '\n';
            return 1;
        }
        const QString tag = file.sliced(7, file.size() - 10).replace(u'_', u'-').toLower();
        std::optional<Words> words{
            {translator.translate("QPlatformTheme", "&Yes"), translator.translate("QPlatformTheme", "&No")}};
        if (words->first.isEmpty() || words->second.isEmpty()) {
            words.reset();
        } else if (!IsCaption(words->first) || !IsCaption(words->second)) {
            std::cerr << "question_words: warning: " << file.toStdString()
                      << ": Yes and No are not captions of one access key each; its language keeps English\n";
            words.reset();
        }
        languages.insert(tag, words);
    }

    QByteArray script =
        "// The quit question's Yes and No by language tag, as Qt's own\n"
        "// translations word them (qtbase_*.qm), or null where Qt keeps its\n"
        "// English; written by the build.\n"
        "'use strict';\n"
        "self.quorvaneQuestionWords = {\n";
    // One language a line, and JSON between the braces.
    QByteArrayList lines;
    for (auto language = languages.cbegin(); language != languages.cend(); ++language) {
        const std::optional<Words>& words = language.value();
        lines += "  " + Quoted(language.key()) + ": " +
                 (words ? "{\"yes\": " + Quoted(words->first) + ", \"no\": " + Quoted(words->second) + "}"
                        : QByteArray("null"));
    }
    script += lines.isEmpty() ? "};\n" : lines.join(",\n") + "\n};\n";

    QFile output(QString::fromLocal8Bit(argv[1]));
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate) || output.write(script) != script.size()) {
        std::cerr << "question_words: cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
