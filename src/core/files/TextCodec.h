#pragma once
// Note text on disk: Windows-1252 where it can hold the text, so files move to and from Western
// Windows systems byte for byte; UTF-8 otherwise, rather than losing characters.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include <functional>

namespace core {

QByteArray encodeText(QStringView text);
// Valid UTF-8 with at least one byte of 0x80 or above reads as UTF-8; anything else as Windows-1252.
QString decodeText(QByteArrayView bytes);

QString fromWindows1252(QByteArrayView bytes);
bool isUtf8WithHighBytes(QByteArrayView bytes);

// A text box's form of a file's text and back: each CR LF, and each lone CR, is one LF there;
// each LF, paragraph or line separator a CR LF here. One pass each, into a buffer of the final size.
QString documentText(QStringView fileText);
// The same in the string itself, which keeps its buffer.
void makeDocumentText(QString *text);
// documentText(decodeText(bytes)), handed to `take` a piece at a time, so that a long text is never
// held whole beside wherever it goes.
void decodeDocumentText(QByteArrayView bytes, const std::function<void(QStringView)> &take);
// The same, a piece asked for at a time: the bytes stay the caller's and must outlive it.
class DocumentTextDecoder {
public:
    explicit DocumentTextDecoder(QByteArrayView bytes);
    // The next piece of 64 KB of bytes at most; false once all are decoded.
    bool next(QString *piece);
    // How many of the bytes are decoded so far.
    qsizetype decodedBytes() const { return m_at; }

private:
    QByteArrayView m_bytes;
    bool m_utf8;
    QStringDecoder m_decoder{QStringConverter::Utf8};
    bool m_afterCr = false;
    qsizetype m_at = 0;
};
QString fileText(QStringView documentText);

} // namespace core
