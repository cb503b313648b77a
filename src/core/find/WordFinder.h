#pragma once
// The one rule by which every find compares a word with a text: both are decomposed (NFKD), their
// nonspacing and enclosing marks (the accents) dropped, and case-folded (QString::toCaseFolded),
// and the word is then looked for in the text as it stands. Windows-1252 and UTF-8 notes alike,
// as TextCodec decodes them. A word holds no line break, so a match lies within one line.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringMatcher>
#include <QStringView>

namespace core {

// Folds texts by the rule, keeping what it worked out for each character beyond ASCII.
class TextFolder {
public:
    // Appends the folded `text` to `out`; with `origin`, for each character appended the index in
    // `text` of the character it came from.
    void fold(QStringView text, QString *out, QList<qsizetype> *origin = nullptr);
    QString folded(QStringView text);

private:
    const QString &foldedCodePoint(char32_t c);
    QHash<char32_t, QString> m_known;
};

// Where a match stands in the text it was found in, in that text's own characters.
struct FoundSpan {
    qsizetype from = -1;
    qsizetype length = 0;
    bool isFound() const { return from >= 0; }
};

class WordFinder {
public:
    explicit WordFinder(QStringView word = {});

    // A word of nothing but marks or blanks finds nothing.
    bool isEmpty() const { return m_word.isEmpty(); }
    const QString &foldedWord() const { return m_word; }

    bool isIn(QStringView text);
    // The first match in `text`, none when it holds none.
    FoundSpan firstIn(QStringView text);

    // A text handed over in pieces: a match may cross from one piece into the next.
    void beginPieces();
    // True once the word was found in the pieces so far.
    bool takePiece(QStringView piece);

private:
    QString m_word;
    QStringMatcher m_matcher;
    TextFolder m_folder;
    QString m_buffer;
    bool m_pieceFound = false;
};

} // namespace core
