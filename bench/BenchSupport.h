#pragma once
// What the benchmarks share: note texts of a given size, and Google Benchmark's run once the
// program's own Qt application is made.
#include <QLatin1Char>
#include <QString>

#include <benchmark/benchmark.h>

namespace benchsupport {

// A note of `size` characters: full lines of 62 and a CRLF, then a shorter last line.
inline QString noteOf(qsizetype size)
{
    QString text;
    while (text.size() + 64 <= size)
        text += QString(62, QLatin1Char('x')) + QStringLiteral("\r\n");
    return text + QString(size - text.size(), QLatin1Char('y'));
}

// The benchmarks' main once the application exists: 1 on an unknown argument, else 0.
inline int runBenchmarks(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace benchsupport
