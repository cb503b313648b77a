#include "core/files/TextCodec.h"

#include <QStringDecoder>

#include <algorithm>

namespace core {

namespace {
// 0x80..0x9F. The five bytes Windows-1252 leaves unassigned map to the C1 control of the same
// value, as Windows itself does, so every byte survives a read and a write.
constexpr char16_t High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int byteFor(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (High[i] == c)
            return 0x80 + i;
    return -1;
}
} // namespace

QString fromWindows1252(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *p = out.data();
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        *p++ = QChar(b >= 0x80 && b < 0xA0 ? High[b - 0x80] : char16_t(b));
    }
    return out;
}

bool isUtf8WithHighBytes(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    bool high = false;
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        high = true;
        int len;
        unsigned int cp;
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
            cp = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            cp = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            cp = b & 0x07;
        } else {
            return false;
        }
        if (i + len > n)
            return false;
        for (int k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += len;
    }
    return high;
}

// One pass converts and checks at once; a character Windows-1252 cannot hold gives up early.
QByteArray encodeText(QStringView text)
{
    QByteArray legacy(text.size(), Qt::Uninitialized);
    char *p = legacy.data();
    bool high = false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            *p++ = char(u);
            continue;
        }
        const int b = byteFor(u);
        if (b < 0)
            return text.toUtf8();
        high = true;
        *p++ = char(b);
    }
    // Rare texts such as "Ã©" give Windows-1252 bytes that read back as UTF-8; UTF-8 keeps them.
    if (high && isUtf8WithHighBytes(legacy))
        return text.toUtf8();
    return legacy;
}

QString decodeText(QByteArrayView bytes)
{
    return isUtf8WithHighBytes(bytes) ? QString::fromUtf8(bytes) : fromWindows1252(bytes);
}

namespace {
// CR LF and a lone CR become LF; returns the end of what was written. Never writes ahead of what it
// reads, so `out` may be `p` itself.
QChar *writeDocumentLineEnds(const QChar *p, const QChar *end, QChar *out)
{
    while (p != end) {
        const QChar c = *p++;
        if (c != u'\r') {
            *out++ = c;
            continue;
        }
        *out++ = u'\n';
        if (p != end && *p == u'\n')
            ++p;
    }
    return out;
}
} // namespace

QString documentText(QStringView text)
{
    QString t(text.size(), Qt::Uninitialized);
    const QChar *end = writeDocumentLineEnds(text.data(), text.data() + text.size(), t.data());
    t.truncate(end - t.constData());
    return t;
}

void makeDocumentText(QString *text)
{
    const qsizetype first = text->indexOf(u'\r');
    if (first < 0)
        return;
    // Only ever shorter: written over itself from the first CR on.
    QChar *begin = text->data();
    const QChar *end = writeDocumentLineEnds(begin + first, begin + text->size(), begin + first);
    text->truncate(end - begin);
}

// Decided on the whole, as decodeText does; UTF-8 decoded with its state kept from piece to piece,
// so a character split between two is read whole.
DocumentTextDecoder::DocumentTextDecoder(QByteArrayView bytes) : m_bytes(bytes), m_utf8(isUtf8WithHighBytes(bytes)) {}

bool DocumentTextDecoder::next(QString *piece)
{
    constexpr qsizetype PieceBytes = 64 * 1024;
    while (m_at < m_bytes.size()) {
        const QByteArrayView part = m_bytes.sliced(m_at, qMin(PieceBytes, m_bytes.size() - m_at));
        m_at += part.size();
        *piece = m_utf8 ? m_decoder.decode(part) : fromWindows1252(part);
        if (piece->isEmpty())
            continue;
        // The LF of a CR LF that the piece before ended in.
        if (m_afterCr && piece->startsWith(u'\n'))
            piece->remove(0, 1);
        m_afterCr = piece->endsWith(u'\r');
        makeDocumentText(piece);
        if (!piece->isEmpty())
            return true;
    }
    return false;
}

void decodeDocumentText(QByteArrayView bytes, const std::function<void(QStringView)> &take)
{
    DocumentTextDecoder decoder(bytes);
    QString piece;
    while (decoder.next(&piece))
        take(piece);
}

QString fileText(QStringView text)
{
    // A text box's text ends its lines with paragraph separators only: those are found with Qt's
    // vectorised search, a line at a time, where looking at every character for three kinds of
    // break took most of a long note's save.
    if (!text.contains(u'\n') && !text.contains(QChar(0x2028))) {
        qsizetype breaks = 0;
        for (qsizetype at = -1; (at = text.indexOf(QChar(0x2029), at + 1)) >= 0;)
            ++breaks;
        if (breaks == 0)
            return text.toString();
        QString t(text.size() + breaks, Qt::Uninitialized);
        char16_t *out = reinterpret_cast<char16_t *>(t.data());
        qsizetype from = 0;
        for (qsizetype at; (at = text.indexOf(QChar(0x2029), from)) >= 0; from = at + 1) {
            out = std::copy(text.utf16() + from, text.utf16() + at, out);
            *out++ = u'\r';
            *out++ = u'\n';
        }
        std::copy(text.utf16() + from, text.utf16() + text.size(), out);
        return t;
    }
    const char16_t *begin = text.utf16(), *end = begin + text.size();
    // Counted without a branch, which the compiler turns into vector code.
    qsizetype breaks = 0;
    for (const char16_t *p = begin; p != end; ++p)
        breaks += (*p == u'\n') | (*p == 0x2029) | (*p == 0x2028);
    if (breaks == 0)
        return text.toString();
    QString t(text.size() + breaks, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(t.data());
    const char16_t *run = begin;
    for (const char16_t *p = begin; p != end; ++p) {
        if (*p != u'\n' && *p != 0x2029 && *p != 0x2028)
            continue;
        out = std::copy(run, p, out);
        *out++ = u'\r';
        *out++ = u'\n';
        run = p + 1;
    }
    std::copy(run, end, out);
    return t;
}

} // namespace core
