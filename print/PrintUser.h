#pragma once
// How a print reaches the user. The print library shows no window: the
// screen that prints hands in how to tell the user something (the two
// messages a print can show, each a box with an OK button) and how to let
// pending window events run between the steps of a print. The screens fill
// it with the forms layer's message box and DoEvents (ScreenPrintUser in
// entry/ScreenPrintUser.h); a default-made PrintUser tells nothing and lets
// nothing run (the benchmarks, which measure the print alone).
#include <QString>

#include <functional>

// The kind of a message a print shows.
enum class PrintNotice {
    Warning, // nothing to print: an exclamation mark
    Failure, // the job was dropped: a critical message
};

struct PrintUser {
    // Shows `prompt` under `title` and waits for the user's OK.
    std::function<void(const QString& prompt, PrintNotice notice, const QString& title)> tell;
    // Lets pending window events run (repaints, timers); user input waits
    // until the print has ended.
    std::function<void()> letEventsRun;

    void Tell(const QString& prompt, PrintNotice notice, const QString& title) const
    {
        if (tell)
            tell(prompt, notice, title);
    }
    void LetEventsRun() const
    {
        if (letEventsRun)
            letEventsRun();
    }
};
