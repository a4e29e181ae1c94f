// «Сохранить PDF…»: the steps of a system laid out by Qt and painted page by
// page into a PDF, as the button writes it (the file's write aside). Goal:
// at most 2 s for 20 unknowns.
#include "bench/support/benchwindow.h"
#include "numbers/numtext.h"
#include "solver/stephistory.h"
#include "ui/printdocument.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace gauss {
namespace {

void BM_StepsPdf(benchmark::State &state) {
    const int n = int(state.range(0));
    setDecimalSeparator('.');
    std::vector<std::string> cells;
    for (const auto &row : bench::systemTexts(n)) cells.insert(cells.end(), row.begin(), row.end());
    const StepHistory history = StepHistory::pivoting(n, cells);
    // The check's lines as its page gives them: one per unknown and a few more.
    QString check = QStringLiteral("Все 15 значащих цифр верны\n");
    for (int i = 1; i <= n; ++i)
        check += QStringLiteral("x%1\tВыведено: 0.123456789012345\tТочно: 1234/10000\tВерных цифр: 15 из 15\n").arg(i);
    check += QStringLiteral("Число обусловленности (∞-норма): ≈ 1.47\n");
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray pdf = handoutPdf(Handout{&history, check});
        bytes = pdf.size();
        benchmark::DoNotOptimize(pdf.data());
    }
    state.counters["MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_StepsPdf)->Arg(3)->Arg(20)->Arg(40)->Arg(60)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace gauss
