#pragma once
// The own-company block: the business's name, postal codes, addresses,
// telephone, fax and e-mail lines from "\QTX\DATA\TAVIK.INI" (section 自社名),
// each text spread over a fixed width, at the upper right of a document page.
#include <QString>

// Prints the block with its left edge at x and the top of its first line at
// y (twips). nameFont: the company name's font; textFont: postal codes,
// addresses, numbers and e-mail (labels are measured in it); labelFont: the
// labels. nameBold, read as a truth value ("2", "0", "True", "False"), makes
// the name bold; another text raises error 13. ruleWidth 0 draws no rule
// under the second location. leading: extra twips between lines. The file is
// read on every call; a missing value leaves its line out. A value longer
// than its field takes at the smallest size (the sibling program writes the
// file too) is printed at 6 points, cut where it would run past its field
// with "…" marking the cut, so that no text is drawn over another. Returns 0.
int PrintJisya(double x, double y, const QString& nameFont, const QString& textFont, const QString& labelFont,
               const QString& nameBold, int ruleWidth, double leading);

// The lines of the block, each at height y with x the block's left edge. A
// size of 0 lets the line choose its size (an address line takes a size
// given while its text fits at it, else the next smaller that fits); the
// sizes used come back.
int PrintCompanyNameLine(double x, double y, const QString& name, const QString& label1, const QString& label2,
                         const QString& font, const QString& bold);
int PrintZipLine(double x, double y, const QString& code, const QString& label1, const QString& label2,
                 const QString& textFont, const QString& labelFont, int size);
// An address line: the label in the label column from x, which is 600
// twips unless a label of the block needs more, the address spread over the
// rest of the block's 3600.
int PrintAddressLine(double x, double y, const QString& label, const QString& address, const QString& textFont,
                     const QString& labelFont, int size, double labelColumn = 600);
// Errors of the printer are passed over here: a failing step is skipped.
void PrintPhoneLine(double x, double y, const QString& label, const QString& number, const QString& textFont,
                    const QString& labelFont);
void PrintMailLine(double x, double y, const QString& text, const QString& font);

// The text as it fits `width` twips in the printer's font, size and weight:
// whole, or its longest start that fits with "…" after it to mark the cut
// (empty when not even the mark fits).
QString CutToWidth(const QString& text, double width);

// The space between the characters of `text` that makes it exactly `width`
// twips wide in the font at the size (negative when it is wider); sets the
// printer's font name and size.
double GetCharSpacing(const QString& font, int size, double width, const QString& text);
// Prints `text` character by character from x0 so that its last character
// ends at x0 + width, in the font at the size (the weight as it stands).
void PrintSpread(double x0, double y, double width, const QString& text, const QString& font, int size);
