#pragma once
// The benchmarks of the document list print, registered into the print
// benchmark program.

// Registers the list of 10,000 invoices and its bare twin.
void RegisterListBenchmarks();
