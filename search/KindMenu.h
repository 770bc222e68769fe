#pragma once
// The kind menu of the document screens (見積書, 請求書, …): the search
// screen for another kind of document, when the user confirms.
#include <QString>

#include <functional>

namespace vb {
class Form;
}

// Asks "<kind>データを表示しますか？"; confirmed, `leave` runs (what the
// screen clears before it goes), DocKind becomes `kind`, `screen` hides and
// the search screen shows. Cancelled, nothing changes.
void ShowKindSearch(vb::Form& screen, const QString& kind, const std::function<void()>& leave = {});
// The same without the question, for a screen that has asked its own.
void OpenKindSearch(vb::Form& screen, const QString& kind, const std::function<void()>& leave = {});
