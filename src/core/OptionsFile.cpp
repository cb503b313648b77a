#include "core/OptionsFile.h"

#include "core/NumberText.h"

namespace core {

QString optionsFilePath(const DataFolder &folder)
{
    return folder.filePath(u"Memovane Options.txt");
}

BarPosition parseOptions(const QByteArray &bytes)
{
    BarPosition position;
    qsizetype pos = 0;
    for (std::optional<double> *field : {&position.left, &position.top}) {
        if (pos >= bytes.size())
            break;
        const qsizetype cr = bytes.indexOf('\r', pos);
        const qsizetype end = cr < 0 ? bytes.size() : cr;
        *field = core::leadingNumber(QByteArrayView(bytes).sliced(pos, end - pos));
        pos = end + 1;
        if (cr >= 0 && pos < bytes.size() && bytes.at(pos) == '\n')
            ++pos;
    }
    return position;
}

QByteArray formatOptions(double left, double top)
{
    return core::realNumber(left) + "\r\n" + core::realNumber(top) + "\r\n";
}

std::optional<BarPosition> readOptions(const DataFolder &folder)
{
    const QString path = optionsFilePath(folder);
    QByteArray bytes;
    if (!core::fileExists(path) || !core::readWholeFile(path, &bytes))
        return std::nullopt;
    return parseOptions(bytes);
}

core::FileResult writeOptions(const DataFolder &folder, double left, double top)
{
    return core::replaceFile(optionsFilePath(folder), formatOptions(left, top));
}

} // namespace core
