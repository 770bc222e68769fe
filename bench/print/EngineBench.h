#pragma once
// The benchmarks of the document print engine, registered into the print
// benchmark program.

// Registers the engine's ten-page print and its bare twin.
void RegisterEngineBenchmarks();
