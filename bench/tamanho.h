#pragma once

namespace bench {

// With TRELMO_BENCH_SMALL set (the test run sets it) a benchmark runs once at
// a small size: enough to show that it still builds, runs on both engines and
// prints its ratios, not to measure anything.
bool pequeno();
// `cheio` when measuring, `reduzido` at the small size.
int tamanho(int cheio, int reduzido);
// The runs of a measurement: `cheio` when measuring, one at the small size.
int corridas(int cheio);

} // namespace bench
