#pragma once
// The codes a master's numbers keep for themselves: 998 closes a run of
// lines with their subtotal, 999 stands for an entry typed freely (a line's
// text, a customer, a job or a remark).
constexpr long SubtotalItemCode = 998;
constexpr long FreeEntryCode = 999;
