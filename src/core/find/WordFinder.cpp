#include "core/find/WordFinder.h"

namespace core {

namespace {
// What is worked out beyond ASCII is kept for this many characters, then begun afresh: a text of
// every script stays bounded.
constexpr qsizetype KnownLimit = 8192;

bool isDropped(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing;
}

// The code point at `i` and how many UTF-16 units it takes; a lone surrogate stands for itself.
char32_t codePointAt(QStringView text, qsizetype i, qsizetype *units)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        *units = 2;
        return QChar::surrogateToUcs4(c, text[i + 1]);
    }
    *units = 1;
    return c.unicode();
}
} // namespace

const QString &TextFolder::foldedCodePoint(char32_t c)
{
    if (const auto known = m_known.constFind(c); known != m_known.cend())
        return *known;
    if (m_known.size() >= KnownLimit)
        m_known.clear();
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
    QString kept;
    for (qsizetype i = 0, units = 1; i < decomposed.size(); i += units) {
        const char32_t d = codePointAt(decomposed, i, &units);
        if (!isDropped(d))
            kept.append(decomposed.sliced(i, units));
    }
    return *m_known.insert(c, kept.toCaseFolded());
}

void TextFolder::fold(QStringView text, QString *out, QList<qsizetype> *origin)
{
    // Written straight into the buffer: a 10 MB note is folded in one pass without a call per
    // character. It grows only where a character folds into more than one.
    qsizetype at = out->size();
    out->resize(at + text.size());
    QChar *to = out->data();
    const QChar *from = text.data();
    for (qsizetype i = 0, units = 1; i < text.size(); i += units) {
        const char16_t u = from[i].unicode();
        if (u < 0x80) {
            units = 1;
            to[at++] = QChar(char16_t(u >= 'A' && u <= 'Z' ? u + 0x20 : u));
            if (origin)
                origin->append(i);
            continue;
        }
        const QString &folded = foldedCodePoint(codePointAt(text, i, &units));
        const qsizetype room = at + folded.size() + (text.size() - i - units);
        if (room > out->size()) {
            out->resize(room);
            to = out->data();
        }
        for (QChar f : folded) {
            to[at++] = f;
            if (origin)
                origin->append(i);
        }
    }
    out->resize(at);
}

QString TextFolder::folded(QStringView text)
{
    QString out;
    fold(text, &out);
    return out;
}

WordFinder::WordFinder(QStringView word)
{
    m_word = m_folder.folded(word);
    if (m_word.trimmed().isEmpty())
        m_word.clear();
    m_matcher.setPattern(m_word);
}

bool WordFinder::isIn(QStringView text)
{
    if (m_word.isEmpty())
        return false;
    m_buffer.resize(0);
    m_folder.fold(text, &m_buffer);
    return m_matcher.indexIn(m_buffer) >= 0;
}

FoundSpan WordFinder::firstIn(QStringView text)
{
    if (m_word.isEmpty())
        return {};
    QString folded;
    QList<qsizetype> origin;
    m_folder.fold(text, &folded, &origin);
    const qsizetype at = m_matcher.indexIn(folded);
    if (at < 0)
        return {};
    // To the next character that gave anything of its own, so that the marks dropped after the
    // match go with it.
    const qsizetype last = origin.at(at + m_word.size() - 1);
    qsizetype end = text.size();
    for (qsizetype k = at + m_word.size(); k < origin.size(); ++k) {
        if (origin.at(k) > last) {
            end = origin.at(k);
            break;
        }
    }
    return {origin.at(at), end - origin.at(at)};
}

void WordFinder::beginPieces()
{
    m_buffer.resize(0);
    m_pieceFound = false;
}

bool WordFinder::takePiece(QStringView piece)
{
    if (m_pieceFound || m_word.isEmpty())
        return m_pieceFound;
    m_folder.fold(piece, &m_buffer);
    m_pieceFound = m_matcher.indexIn(m_buffer) >= 0;
    // What a match from the next piece could begin with.
    const qsizetype keep = m_word.size() - 1;
    if (!m_pieceFound && m_buffer.size() > keep)
        m_buffer.remove(0, m_buffer.size() - keep);
    return m_pieceFound;
}

} // namespace core
